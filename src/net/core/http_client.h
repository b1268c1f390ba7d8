// A small blocking HTTP/1.0 client: one URL per Fetch, into a file or into memory, over any
// StreamSocket service, plain or (for https) TLS. No proxy, authentication or keep-alive.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/core/http_response.h"
#include "net/core/http_url.h"
#include "net/core/stream_socket.h"

namespace net {

constexpr int kHeaderLimit = 8192;         // bytes of response header the client accepts
constexpr int kBodyChunk = 65536;          // most body bytes one receive asks for
constexpr int kConnectTimeoutMs = 15000;   // a dead server must not hold a load for ever
constexpr int kReceiveTimeoutMs = 30000;   // longest silence while a response comes in
constexpr int kHeaderDeadlineMs = 30000;   // from the start of a fetch until its header is in
constexpr int kFetchDeadlineMs = 300000;   // a whole fetch: a server that drips is cut off too

// Bytes received by every HttpClient of the process, header and body, since start.
std::uint32_t TotalBytesReceived();

// What a body that goes beyond its limit means for a fetch.
enum class OverLimit {
  kKeepCut,  // stop after the chunk that passes the limit and keep what arrived (a news copy:
             // its reader reads what came)
  kRefuse,   // the fetch fails (a cut picture does not decode): any body above the limit
};

// Lets another thread stop fetches: Cancel shuts the running connection down, and every later
// Fetch through this object fails at once, until Reset.
class FetchCancel {
 public:
  void Cancel();
  bool Cancelled() const { return cancelled_; }
  void Reset() { cancelled_ = false; }

 private:
  friend class HttpClient;
  void Attach(StreamSocket* socket);
  void Detach();

  std::mutex mutex_;  // keeps the socket alive while Cancel shuts it down
  StreamSocket* socket_ = nullptr;
  std::atomic<bool> cancelled_{false};
};

// Receives the developer's trace lines, with true for the lines that report a failure.
using HttpTrace = std::function<void(const std::string& line, bool failure)>;

class HttpClient {
 public:
  explicit HttpClient(SocketProvider& sockets);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The status code (200 on success), or 0 when no connection, no request, no readable header
  // or no status came about, or the body could not be read whole (FailureNote says why). With
  // a `filePath` the body goes to that file, created before connecting; `fileMode` "w" writes
  // every line feed as CR LF, "wb" the bytes as they come. Without one it is collected in
  // Body() as text, each chunk up to a zero byte. `bodyLimit` (0 = none) applies as
  // SetOverLimit says. A chunked body is decoded; a body ends at its Content-Length. The client
  // asks for gzip and deflate; a body sent so is inflated and the limit counts its decoded bytes
  // (BodyBytes counts what came over the wire); one that does not inflate fails.
  int Fetch(const std::string& url, const std::string& filePath, int bodyLimit, const char* fileMode);

  // The value of header `name` (any case) of the last response, trimmed; false when empty.
  bool GetHeader(const std::string& name, std::string& out) const;

  void SetIfModifiedSince(const std::string& httpDate) { ifModifiedSince_ = httpDate; }
  // The entity tag of the copy the caller holds, sent as If-None-Match (empty: none).
  void SetIfNoneMatch(const std::string& entityTag) { ifNoneMatch_ = entityTag; }
  void SetTimeouts(int connectMs, int receiveMs);
  // Deadlines for the header and for the whole fetch, counted from the start of each Fetch.
  void SetDeadlines(int headerMs, int totalMs);
  void SetOverLimit(OverLimit overLimit) { overLimit_ = overLimit; }
  // Fetches of this client can then also be stopped through `cancel` (not owned).
  void SetCancel(FetchCancel* cancel) { cancel_ = cancel != nullptr ? cancel : &ownCancel_; }
  // From any thread: stops the running fetch, and the ones after it.
  void Cancel() { cancel_->Cancel(); }
  void SetTrace(HttpTrace trace) { trace_ = std::move(trace); }

  const std::string& ErrorText() const { return errorText_; }
  // Why the last Fetch failed, for the download log ("Verbindung abgelehnt", "Zertifikat
  // nicht vertrauenswürdig", ...); empty after a fetch that got a status and its body.
  const std::string& FailureNote() const { return failureNote_; }
  const std::string& Header() const { return header_; }
  const std::string& Body() const { return body_; }
  const std::string& Url() const { return url_; }
  const HttpUrl& Parts() const { return parts_; }
  int Status() const { return status_; }
  int ContentLength() const { return contentLength_; }
  int BodyBytes() const { return bodyBytes_; }

 private:
  class Sink;
  using Clock = std::chrono::steady_clock;

  int Connect();
  bool SendRequest();
  int ReadResponse(Sink& sink, int bodyLimit);
  int ReadBody(Sink& sink, const ResponseHead& head, int bodyStart, int bodyLimit);
  int Receive(char* buffer, int length);
  int WaitBudget(int longestMs) const;
  int Fail(const std::string& note);
  int FailReceive(int result);
  void CloseSocket();
  void Trace(const std::string& line, bool failure) const;

  SocketProvider& sockets_;
  std::unique_ptr<StreamSocket> socket_;
  FetchCancel ownCancel_;
  FetchCancel* cancel_ = &ownCancel_;
  HttpTrace trace_;
  int connectTimeoutMs_ = kConnectTimeoutMs;
  int receiveTimeoutMs_ = kReceiveTimeoutMs;
  int headerDeadlineMs_ = kHeaderDeadlineMs;
  int fetchDeadlineMs_ = kFetchDeadlineMs;
  OverLimit overLimit_ = OverLimit::kKeepCut;
  Clock::time_point deadline_;  // of the header until it is in, then of the whole fetch
  Clock::time_point fetchDeadline_;

  int bytesSent_ = 0;
  int headerBytes_ = 0;
  int contentLength_ = 0;
  std::string ifModifiedSince_;
  std::string ifNoneMatch_;
  int bodyBytes_ = 0;
  int status_ = 0;
  char buffer_[kHeaderLimit + 4] = {};
  std::vector<char> bodyBuffer_;  // kBodyChunk + 1 bytes once a body is read
  HttpUrl parts_;
  std::string errorText_;
  std::string failureNote_;
  std::string url_;
  std::string body_;
  std::string header_;
};

}  // namespace net
