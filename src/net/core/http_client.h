// A small blocking HTTP/1.0 client: one URL per Fetch, into a file or into memory, over any
// StreamSocket service. No TLS, proxy, authentication, chunked decoding or keep-alive.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/core/stream_socket.h"

namespace net {

constexpr int kHeaderLimit = 8192;        // bytes of response header the client accepts
constexpr int kConnectTimeoutMs = 15000;  // a dead server must not hold a load for ever
constexpr int kReceiveTimeoutMs = 30000;  // longest silence while a response comes in

// Bytes received by every HttpClient of the process, header and body, since start.
std::uint32_t TotalBytesReceived();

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

// The parts of a URL as the client uses them. `host` is everything before the first "/"
// after the scheme, port included, as the Host line sends it; `name` is what is looked up.
struct HttpUrl {
  std::string scheme;
  std::string host;
  std::string name;
  std::string port = "80";
  std::string path;  // spaces and control bytes escaped
  bool valid = true;  // false for a bad port or a host name with blanks or control bytes
};
HttpUrl SplitHttpUrl(const std::string& url);

// The leading decimal number of `text` after spaces; 0 when there is none or it does not fit
// 31 bits, so that no odd header value can stand for a length.
int LeadingNumber(const std::string& text);

// Receives the developer's trace lines, with true for the lines that report a failure.
using HttpTrace = std::function<void(const std::string& line, bool failure)>;

class HttpClient {
 public:
  explicit HttpClient(SocketProvider& sockets);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The status code (200 on success), or 0 when no connection, no request, no readable header
  // or no status came about, or the transfer broke off. With a `filePath` the body goes to that
  // file, created before connecting; `fileMode` "w" writes every line feed as CR LF, "wb" the
  // bytes as they come. Without one it is collected in Body() as text, each chunk up to a zero
  // byte. `bodyLimit` (0 = none) stops reading after the chunk that goes beyond it.
  int Fetch(const std::string& url, const std::string& filePath, int bodyLimit, const char* fileMode);

  // The value of header `name` (any case) of the last response, trimmed; false when empty.
  bool GetHeader(const std::string& name, std::string& out) const;

  void SetIfModifiedSince(const std::string& httpDate) { ifModifiedSince_ = httpDate; }
  void SetTimeouts(int connectMs, int receiveMs);
  // Fetches of this client can then also be stopped through `cancel` (not owned).
  void SetCancel(FetchCancel* cancel) { cancel_ = cancel != nullptr ? cancel : &ownCancel_; }
  // From any thread: stops the running fetch, and the ones after it.
  void Cancel() { cancel_->Cancel(); }
  void SetTrace(HttpTrace trace) { trace_ = std::move(trace); }

  const std::string& ErrorText() const { return errorText_; }
  const std::string& Header() const { return header_; }
  const std::string& Body() const { return body_; }
  const std::string& Url() const { return url_; }
  const HttpUrl& Parts() const { return parts_; }
  int Status() const { return status_; }
  int ContentLength() const { return contentLength_; }
  int BodyBytes() const { return bodyBytes_; }

 private:
  class Sink;

  int Connect();
  bool SendRequest();
  int ReadResponse(Sink& sink, int bodyLimit);
  int ReadBody(Sink& sink, std::size_t bodyStart, int bodyLimit);
  void CloseSocket();
  void Trace(const std::string& line, bool failure) const;

  SocketProvider& sockets_;
  std::unique_ptr<StreamSocket> socket_;
  FetchCancel ownCancel_;
  FetchCancel* cancel_ = &ownCancel_;
  HttpTrace trace_;
  int connectTimeoutMs_ = kConnectTimeoutMs;
  int receiveTimeoutMs_ = kReceiveTimeoutMs;

  int bytesSent_ = 0;
  int headerBytes_ = 0;
  int contentLength_ = 0;
  std::string ifModifiedSince_;
  int bodyBytes_ = 0;
  int status_ = 0;
  char buffer_[kHeaderLimit + 4] = {};
  HttpUrl parts_;
  std::string errorText_;
  std::string url_;
  std::string body_;
  std::string header_;
};

}  // namespace net
