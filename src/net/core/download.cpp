#include "net/core/download.h"

#include <cstdio>
#include <ctime>

#include "framework/core/file_handle.h"
#include "net/core/http_date.h"
#include "net/core/retry_after.h"
#include "system/core/local_time.h"

namespace net {

namespace {

constexpr int kMaxAttempts = 3;
constexpr const char* kNotInPlace = "Neue Kopie nicht eingesetzt";

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  sys::LocalTime(now, local);
  return local;
}

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 307 || status == 308; }

// A ".tmp" with bytes in it: a copy that did not replace the file, or a transfer that broke
// off. Either way the file may be older than its date says.
bool HasLeftover(const std::string& temporary) {
  fw::File file(temporary, "rb");
  return file && std::fgetc(file.Get()) != EOF;
}

bool Exists(const std::string& path) {
  return static_cast<bool>(fw::File(path, "rb"));
}

// Why the redirect from `from` to `to` is not followed; empty when it is.
std::string RedirectRefusal(const std::string& from, const std::string& to) {
  const HttpUrl target = SplitHttpUrl(to);
  if (!target.valid) return "Weiterleitung auf ungültige Adresse abgelehnt";
  if (SplitHttpUrl(from).secure && !target.secure) return "Weiterleitung von HTTPS auf HTTP abgelehnt";
  return "";
}

std::string LoadBeside(const std::string& path) {
  fw::File file(path, "rb");
  if (!file) return {};
  char buffer[1024];  // a header line of the 8192-byte header, in practice a few dozen bytes
  const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.Get());
  return std::string(buffer, got);
}

// A header value kept beside the copy; none removes the file. A file that holds the value
// already is left alone: writing a file over costs several times reading it (under Wine, and
// where the file system flushes a file cut to nothing and written again when it is closed).
void StoreBeside(const std::string& path, const std::string& value) {
  if (value.empty()) {
    std::remove(path.c_str());
    return;
  }
  if (LoadBeside(path) == value) return;
  fw::File file(path, "wb");
  if (file) std::fwrite(value.data(), 1, value.size(), file.Get());
}

}  // namespace

std::string ContentTypePath(const std::string& filePath) { return filePath + ".type"; }

// The feed reader needs the charset a server named when the feed names none itself.
std::string LoadContentType(const std::string& filePath) { return LoadBeside(ContentTypePath(filePath)); }

std::string EntityTagPath(const std::string& filePath) { return filePath + ".etag"; }

std::string LoadEntityTag(const std::string& filePath) { return LoadBeside(EntityTagPath(filePath)); }

void LogDownload(int status, const std::string& filePath, const std::string& url, const std::string& note) {
  fw::File log(kDownloadLogPath, "ab");
  if (!log) return;
  const std::tm t = LocalNow();
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%02d.%02d.%d %02d:%02d:%02d\t%d\t", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                t.tm_hour, t.tm_min, t.tm_sec, status);
  const std::string line = stamp + filePath + "\t" + url + "\t" + note + "\t\r\n";
  std::fwrite(line.data(), 1, line.size(), log.Get());
}

int DownloadToFile(SocketProvider& sockets, const std::string& filePath, const std::string& url,
                   const char* fileMode, int bodyLimit, FetchCancel* cancel, OverLimit overLimit,
                   DownloadReport* report) {
  DownloadReport own;
  DownloadReport& result = report != nullptr ? *report : own;
  result = DownloadReport();
  HttpClient client(sockets);
  client.SetCancel(cancel);
  client.SetOverLimit(overLimit);
  const std::string temporary = filePath + ".tmp";
  std::string since;
  if (!HasLeftover(temporary) && FileTimeToHttpDate(filePath, since)) {
    client.SetIfModifiedSince(since);
    client.SetIfNoneMatch(LoadEntityTag(filePath));
  }
  std::string address = url;
  int status = 0;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    status = client.Fetch(address, temporary, bodyLimit, fileMode);
    result.note = client.FailureNote();
    if (status == 304) {
      result.inPlace = true;
      break;
    }
    if (status == 200) {
      // Only a copy that really replaced the old file gets the server's date; a stale file
      // with a new date would be answered with 304 for ever.
      std::remove(filePath.c_str());
      if (Exists(filePath) || std::rename(temporary.c_str(), filePath.c_str()) != 0) {
        result.note = kNotInPlace;
        break;
      }
      result.inPlace = true;
      std::string contentType, entityTag;
      client.GetHeader("Content-Type", contentType);
      StoreBeside(ContentTypePath(filePath), contentType);
      client.GetHeader("ETag", entityTag);
      StoreBeside(EntityTagPath(filePath), entityTag);
      std::string modified;
      CalendarTime time;
      if (client.GetHeader("Last-Modified", modified) && ParseHttpDate(modified, time))
        SetFileTimeFromHttpDate(filePath, time);
      break;
    }
    if (AsksToWait(status)) {
      std::string wait;
      if (client.GetHeader("Retry-After", wait))
        result.retryAfter = RetryAfterSeconds(wait, static_cast<long long>(std::time(nullptr)));
      break;
    }
    if (!IsRedirect(status)) break;
    LogDownload(status, filePath, address, "Download");
    std::string location;
    if (!client.GetHeader("Location", location)) break;
    const std::string target = ResolveLocation(address, location);
    result.note = RedirectRefusal(address, target);
    if (!result.note.empty()) break;
    address = target;
  }
  LogDownload(status, filePath, address, result.note.empty() ? "Download" : result.note);
  return status;
}

PageAnswer FetchPage(SocketProvider& sockets, const std::string& url, int bodyLimit) {
  HttpClient client(sockets);
  PageAnswer answer;
  answer.url = url;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    answer.status = client.Fetch(answer.url, std::string(), bodyLimit, "wb");
    std::string location;
    if (!IsRedirect(answer.status) || attempt == kMaxAttempts || !client.GetHeader("Location", location)) break;
    const std::string target = ResolveLocation(answer.url, location);
    if (!RedirectRefusal(answer.url, target).empty()) break;
    answer.url = target;
  }
  answer.body = client.Body();
  client.GetHeader("Content-Type", answer.contentType);
  return answer;
}

}  // namespace net
