#include "net/core/download.h"

#include <cstdio>
#include <ctime>

#include "net/core/http_date.h"

namespace net {

namespace {

constexpr int kMaxAttempts = 3;

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local;
}

// The feed reader needs the charset a server named when the feed names none itself.
void StoreContentType(const std::string& filePath, const std::string& contentType) {
  const std::string path = ContentTypePath(filePath);
  if (contentType.empty()) {
    std::remove(path.c_str());
    return;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(contentType.data(), 1, contentType.size(), file);
  std::fclose(file);
}

}  // namespace

std::string ContentTypePath(const std::string& filePath) { return filePath + ".type"; }

std::string LoadContentType(const std::string& filePath) {
  std::FILE* file = std::fopen(ContentTypePath(filePath).c_str(), "rb");
  if (file == nullptr) return {};
  char buffer[512];  // a header line of the 8192-byte header, in practice a few dozen bytes
  const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  return std::string(buffer, got);
}

void LogDownload(int status, const std::string& filePath, const std::string& url, const std::string& note) {
  std::FILE* log = std::fopen(kDownloadLogPath, "ab");
  if (log == nullptr) return;
  const std::tm t = LocalNow();
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%02d.%02d.%d %02d:%02d:%02d\t%d\t", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                t.tm_hour, t.tm_min, t.tm_sec, status);
  const std::string line = stamp + filePath + "\t" + url + "\t" + note + "\t\r\n";
  std::fwrite(line.data(), 1, line.size(), log);
  std::fclose(log);
}

int DownloadToFile(SocketProvider& sockets, const std::string& filePath, const std::string& url,
                   const char* fileMode, int bodyLimit, FetchCancel* cancel) {
  HttpClient client(sockets);
  client.SetCancel(cancel);
  std::string since;
  if (FileTimeToHttpDate(filePath, since)) client.SetIfModifiedSince(since);
  const std::string temporary = filePath + ".tmp";
  std::string address = url;
  int status = 0;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    status = client.Fetch(address, temporary, bodyLimit, fileMode);
    if (status == 200) {
      std::remove(filePath.c_str());
      std::rename(temporary.c_str(), filePath.c_str());
      std::string contentType;
      client.GetHeader("Content-Type", contentType);
      StoreContentType(filePath, contentType);
      std::string modified;
      CalendarTime time;
      if (client.GetHeader("Last-Modified", modified) && ParseHttpDate(modified, time))
        SetFileTimeFromHttpDate(filePath, time);
      break;
    }
    if (status != 301 && status != 302) break;
    LogDownload(status, filePath, address, "Download");
    std::string location;
    if (!client.GetHeader("Location", location)) break;
    address = location;
  }
  LogDownload(status, filePath, address, "Download");
  return status;
}

}  // namespace net
