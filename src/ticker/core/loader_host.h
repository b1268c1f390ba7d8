// What the news loader needs from its surroundings, one role per concern: the clock, downloads
// with their log, status texts, the settings with the user's own sources, and the program's
// names and addresses. The program passes the real ones; tests pass their own clock, server and
// settings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/core/download.h"
#include "system/core/setting_rows.h"
#include "system/core/settings_values.h"

namespace ticker {

struct OwnSource {
  std::string name;
  std::string address;
  bool enabled = false;
};

// The clock: seconds since 1970, UTC.
class LoaderClock {
 public:
  virtual std::int32_t Now() = 0;

 protected:
  ~LoaderClock() = default;
};

// Downloads and the download log.
class LoaderDownloads {
 public:
  // DownloadToFile: the final status; on anything but 200 the old file stays. For a picture a
  // body cut by its limit is refused, so that a good old picture is never replaced by half a
  // file. `report.inPlace` tells whether the file now is the server's copy (false after a 200
  // whose copy could not replace the old file), `report.retryAfter` how long a server that
  // answered 429 or 503 asked to be left alone.
  virtual int Download(const std::string& filePath, const std::string& url, const char* fileMode, int bodyLimit,
                       bool picture, net::DownloadReport& report) = 0;
  virtual void Log(int status, const std::string& filePath, const std::string& url, const std::string& note) = 0;

 protected:
  ~LoaderDownloads() = default;
};

// Where the status texts go.
class LoaderStatus {
 public:
  virtual void Status(const std::string& text) = 0;

 protected:
  ~LoaderStatus() = default;
};

// The settings and the user's own sources.
class LoaderSettings {
 public:
  virtual std::string GetString(const std::string& section, const std::string& key, const std::string& def) = 0;
  virtual int GetInt(const std::string& section, const std::string& key, int def) = 0;
  virtual void PutString(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual void PutInt(const std::string& section, const std::string& key, int value) = 0;

  // The same through the rows of the settings files, with their defaults and bounds.
  std::string Get(const sys::TextSetting& row) { return GetString(row.section, row.key, row.def); }
  int Get(const sys::IntSetting& row) {
    return sys::ClampSetting(GetInt(row.section, row.key, row.def), row.low, row.high);
  }
  int Get(const sys::IntSettingGroup& group, const std::string& key) {
    return sys::ClampSetting(GetInt(group.section, key, group.def), group.low, group.high);
  }
  void Put(const sys::TextSetting& row, const std::string& value) { PutString(row.section, row.key, value); }
  void Put(const sys::TextSettingGroup& group, const std::string& key, const std::string& value) {
    PutString(group.section, key, value);
  }
  void Put(const sys::IntSettingGroup& group, const std::string& key, int value) { PutInt(group.section, key, value); }

  // The values below the settings key "Eigene-Newsquellen", read from the registry itself
  // (also when the settings are read from a package file).
  virtual std::vector<OwnSource> OwnSources() = 0;

 protected:
  ~LoaderSettings() = default;
};

// What the loader tells about the program and its maker.
class LoaderProgram {
 public:
  // The program folder, without a trailing separator.
  virtual std::string ProgramFolder() = 0;
  // The maker's base address (ends with "/") and the start of its search ("…/").
  virtual std::string MakerSite() = 0;
  virtual std::string MakerSearch() = 0;
  virtual std::string ProgramName() = 0;
  // The bytes of the overview page's search picture (empty: none).
  virtual std::string SearchPicture() = 0;

 protected:
  ~LoaderProgram() = default;
};

}  // namespace ticker
