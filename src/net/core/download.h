// Downloads of the news ticker: conditional, through a ".tmp" file, following up to two
// redirects, with one line in the download log per attempt.
#pragma once
#include <string>

#include "net/core/http_client.h"

namespace net {

// Relative to the current folder, which is the program folder at run time.
constexpr const char* kDownloadLogPath = "Temp/Glimmerfall.fcel";

// Appends "dd.mm.yyyy hh:mm:ss<TAB>status<TAB>file<TAB>url<TAB>note<TAB>CR LF" (local time) to
// the download log; writes nothing when the log cannot be opened.
void LogDownload(int status, const std::string& filePath, const std::string& url, const std::string& note);

// The file beside a downloaded copy that holds the Content-Type it was served with
// (filePath + ".type"), and reading it back: empty when there is none.
std::string ContentTypePath(const std::string& filePath);
std::string LoadContentType(const std::string& filePath);

// The file beside a downloaded copy that holds the ETag it was served with (filePath +
// ".etag"), sent back as If-None-Match; reading it back: empty when there is none.
std::string EntityTagPath(const std::string& filePath);
std::string LoadEntityTag(const std::string& filePath);

// What a download did besides its status.
struct DownloadReport {
  // The file is the server's current copy: replaced after a 200, or confirmed by a 304. False
  // after a 200 whose copy could not replace the old file (the old one is in use, say): the
  // new copy then stays in the ".tmp" file and the next download asks without a date.
  bool inPlace = false;
  std::string note;  // why the download failed or its copy is not in place; empty otherwise
  // After 429 or 503: the seconds the server's Retry-After asks to wait; -1 without one.
  long long retryAfter = -1;
};

// Fetches `url` into `filePath`: asks with If-Modified-Since (and If-None-Match with the ETag
// it came with) when the file exists, writes into
// filePath + ".tmp" and, on 200, replaces the file with it (taking the server's Last-Modified
// as its time, so that the next request asks with the server's own date, its Content-Type in
// ContentTypePath and its ETag in EntityTagPath). 301, 302, 307 and
// 308 are followed to their Location (also relative, also from http to https, never from
// https to http), three requests at most. Returns the final status; on anything but 200 the
// old file stays. `cancel` (may be null) lets another thread stop the download; `overLimit`
// says whether a body beyond `bodyLimit` is kept cut or refused; `report` (may be null) gets
// what the status does not tell. A failure's reason is the note of its log line.
int DownloadToFile(SocketProvider& sockets, const std::string& filePath, const std::string& url,
                   const char* fileMode, int bodyLimit, FetchCancel* cancel = nullptr,
                   OverLimit overLimit = OverLimit::kKeepCut, DownloadReport* report = nullptr);

// A fetch into memory as a person's address needs it: like HttpClient::Fetch, but 301, 302,
// 307 and 308 are followed by the rules of DownloadToFile (three requests at most, never from
// https to http).
struct PageAnswer {
  int status = 0;
  std::string body;
  std::string contentType;
  std::string url;  // the address the answer came from, after redirects
};
PageAnswer FetchPage(SocketProvider& sockets, const std::string& url, int bodyLimit);

}  // namespace net
