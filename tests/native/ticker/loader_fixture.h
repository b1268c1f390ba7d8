// A news loader host for tests: settings in memory, a clock the test sets, downloads answered
// from a table (or passed to a real download function), every call recorded.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../net/current_folder.h"
#include "net/core/download.h"
#include "system/core/memory_settings_backend.h"
#include "system/core/settings_values.h"
#include "ticker/core/loader_host.h"

namespace testsupport {

// Arguments of one Download call. Download fills this by position, so the order of the fields must
// follow the order used there. The strings are copies and stay valid after the call.
struct DownloadCall {
  std::string filePath;
  std::string url;
  std::string fileMode;
  int bodyLimit;
  bool picture;
};

// Filled by position too, both by Log and by downloads answered from the table.
struct LogLine {
  int status;
  std::string filePath;
  std::string url;
  std::string note;
};

// One object stands in for all five interfaces, so a test can hand the same host to whatever needs
// any of them. Tests set the public fields before a run and read the recorded calls after it.
class TestLoaderHost : public ticker::LoaderClock,
                       public ticker::LoaderDownloads,
                       public ticker::LoaderStatus,
                       public ticker::LoaderSettings,
                       public ticker::LoaderProgram {
 public:
  using DownloadFunction = std::function<int(const std::string& filePath, const std::string& url,
                                             const char* fileMode, int bodyLimit)>;

  TestLoaderHost() : values(backend, "Software\\Test\\Glimmerfall", "Glimmerfall.ini") {}

  // A download of `url` writes `body` and answers 200.
  void Serve(const std::string& url, const std::string& body) { bodies[url] = body; }

  // Time stands still until the test changes the field, so time stamps can be predicted exactly.
  std::int32_t Now() override { return now; }
  int Download(const std::string& filePath, const std::string& url, const char* fileMode, int bodyLimit,
               bool picture, net::DownloadReport& report) override {
    // Recorded before the answer is chosen, so failed downloads are listed too.
    downloads.push_back({filePath, url, fileMode, bodyLimit, picture});
    // Starts from a fresh report, so nothing left from an earlier call in the caller's object
    // shows through; then the two values set by the test go in.
    report = net::DownloadReport();
    report.inPlace = copiesInPlace;
    report.retryAfter = retryAfter;
    // A test's own function takes over completely: the table is not consulted and no log line is
    // added here. The picture flag and the report are not passed to it.
    if (download) return download(filePath, url, fileMode, bodyLimit);
    auto it = bodies.find(url);
    // The URL must match the key given to Serve exactly. An unknown one answers 404 and writes no
    // file.
    if (it == bodies.end()) {
      logs.push_back({404, filePath, url, "Download"});
      return 404;
    }
    // The body is written in full; fileMode and bodyLimit have no effect on this path, only on a
    // test's own function that heeds them.
    WriteFile(filePath, it->second);
    logs.push_back({200, filePath, url, "Download"});
    return 200;
  }
  void Log(int status, const std::string& filePath, const std::string& url, const std::string& note) override {
    logs.push_back({status, filePath, url, note});
    // Only lines that come through this method can reach the real log; those Download adds itself
    // stay in memory.
    if (logToFile) net::LogDownload(status, filePath, url, note);
  }
  void Status(const std::string& text) override { statuses.push_back(text); }
  std::string GetString(const std::string& section, const std::string& key, const std::string& def) override {
    return values.GetString(section, key, def);
  }
  int GetInt(const std::string& section, const std::string& key, int def) override {
    return values.GetInt(section, key, def, -1, -1);
  }
  void PutString(const std::string& section, const std::string& key, const std::string& value) override {
    values.PutString(section, key, value);
  }
  void PutInt(const std::string& section, const std::string& key, int value) override {
    values.PutInt(section, key, value);
  }
  std::vector<ticker::OwnSource> OwnSources() override { return own; }
  std::string ProgramFolder() override { return "C:\\Glimmerfall"; }
  std::string MakerSite() override { return "https://www.brightmoor.example/"; }
  std::string MakerSearch() override { return "https://www.glimmerfall.example/"; }
  std::string ProgramName() override { return "Glimmerfall"; }
  std::string SearchPicture() override { return "PNG!"; }

  // URLs in the order of the calls, repeats and failures included, for comparing a whole run with
  // one expected list.
  std::vector<std::string> DownloadedUrls() const {
    std::vector<std::string> urls;
    for (const DownloadCall& call : downloads) urls.push_back(call.url);
    return urls;
  }

  // Must stay above values: members are built in the order they are declared, and values is
  // constructed with this backend.
  sys::MemorySettingsBackend backend;
  sys::SettingsValues values;
  std::int32_t now = 1766044800;  // 2025-12-18 08:00 UTC
  std::map<std::string, std::string> bodies;
  // Empty unless a test sets it; an empty std::function tests as false, which sends Download to
  // the table.
  DownloadFunction download;
  bool copiesInPlace = true;  // what Download reports besides its status
  long long retryAfter = -1;
  bool logToFile = false;  // also into the real download log
  std::vector<ticker::OwnSource> own;
  std::vector<DownloadCall> downloads;
  std::vector<LogLine> logs;
  std::vector<std::string> statuses;
};

// A feed of `count` items "<prefix> 1" ... with links "http://news.example/<n>".
inline std::string Feed(const std::string& prefix, int count) {
  // Numbers run from 1 to count, and a count of 0 gives a channel without items. Links depend on
  // the number alone, so feeds with different prefixes share them. The prefix goes in unescaped.
  std::string feed = "<rss><channel>";
  for (int i = 1; i <= count; ++i)
    feed += "<item><title>" + prefix + " " + std::to_string(i) + "</title><link>http://news.example/" +
            std::to_string(i) + "</link></item>\n";
  return feed + "</channel></rss>";
}

}  // namespace testsupport
