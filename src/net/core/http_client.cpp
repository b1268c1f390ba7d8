#include "net/core/http_client.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "text/core/marker_scanner.h"

namespace net {

namespace {

std::atomic<std::uint32_t> g_received{0};

void CountReceived(int bytes) {
  if (bytes > 0) g_received.fetch_add(static_cast<std::uint32_t>(bytes), std::memory_order_relaxed);
}

bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  std::size_t end = text.size();
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

// Position of CR LF CR LF in the first `length` bytes, or -1.
int FindHeaderEnd(const char* bytes, int length) {
  for (int i = 0; i + 3 < length; ++i)
    if (bytes[i] == '\r' && bytes[i + 1] == '\n' && bytes[i + 2] == '\r' && bytes[i + 3] == '\n') return i;
  return -1;
}

}  // namespace

std::uint32_t TotalBytesReceived() { return g_received.load(std::memory_order_relaxed); }

void FetchCancel::Cancel() {
  cancelled_ = true;
  std::lock_guard<std::mutex> lock(mutex_);
  if (socket_ != nullptr) socket_->Abort();
}

void FetchCancel::Attach(StreamSocket* socket) {
  std::lock_guard<std::mutex> lock(mutex_);
  socket_ = socket;
  if (cancelled_ && socket_ != nullptr) socket_->Abort();
}

void FetchCancel::Detach() {
  std::lock_guard<std::mutex> lock(mutex_);
  socket_ = nullptr;
}

HttpUrl SplitHttpUrl(const std::string& url) {
  HttpUrl parts;
  std::string rest = url;
  const std::size_t scheme = rest.find("://");
  if (scheme != std::string::npos) {
    parts.scheme = rest.substr(0, scheme);
    rest.erase(0, scheme + 3);
  }
  const std::size_t slash = rest.find('/');
  parts.host = rest.substr(0, slash);
  if (slash != std::string::npos) {
    // Spaces as "%20"; other blanks and control bytes escaped too, so that no text of a URL
    // can end the request line or add a line of its own.
    static const char hex[] = "0123456789ABCDEF";
    for (std::size_t i = slash; i < rest.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(rest[i]);
      if (IsBlankOrControl(c)) {
        parts.path += '%';
        parts.path += hex[c >> 4];
        parts.path += hex[c & 15];
      } else {
        parts.path += static_cast<char>(c);
      }
    }
  }
  parts.name = parts.host;
  const std::size_t colon = parts.host.find(':');
  if (colon != std::string::npos) {
    parts.name = parts.host.substr(0, colon);
    const std::string port = parts.host.substr(colon + 1);
    long value = 0;
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port) {
      if (c < '0' || c > '9') digits = false;
      else value = value * 10 + (c - '0');
    }
    if (digits && value >= 1 && value <= 65535) parts.port = std::to_string(value);
    else parts.valid = false;
  }
  for (char c : parts.host)
    if (IsBlankOrControl(static_cast<unsigned char>(c))) parts.valid = false;
  return parts;
}

int LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) return 0;
  }
  return static_cast<int>(value);
}

// Where the body goes: a file (in text mode with CR LF line ends) or the memory string.
class HttpClient::Sink {
 public:
  Sink(std::string& body) : body_(&body) {}
  ~Sink() {
    if (file_ != nullptr) std::fclose(file_);
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  bool OpenFile(const std::string& path, const char* mode) {
    text_ = mode == nullptr || std::strchr(mode, 'b') == nullptr;
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
  }

  // False when a file could not take the bytes.
  bool Store(const char* bytes, int count) {
    if (count <= 0) return true;
    if (file_ == nullptr) {
      body_->append(bytes, strnlen(bytes, static_cast<std::size_t>(count)));
      return true;
    }
    if (!text_) return std::fwrite(bytes, 1, static_cast<std::size_t>(count), file_) == static_cast<std::size_t>(count);
    int from = 0;
    for (int i = 0; i < count; ++i) {
      if (bytes[i] != '\n') continue;
      const std::size_t run = static_cast<std::size_t>(i - from);
      if (std::fwrite(bytes + from, 1, run, file_) != run || std::fwrite("\r\n", 1, 2, file_) != 2) return false;
      from = i + 1;
    }
    const std::size_t run = static_cast<std::size_t>(count - from);
    return std::fwrite(bytes + from, 1, run, file_) == run;
  }

  bool Finish() {
    if (file_ == nullptr) return true;
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
  }

 private:
  std::string* body_;
  std::FILE* file_ = nullptr;
  bool text_ = false;
};

HttpClient::HttpClient(SocketProvider& sockets) : sockets_(sockets) {}

HttpClient::~HttpClient() { CloseSocket(); }

void HttpClient::SetTimeouts(int connectMs, int receiveMs) {
  connectTimeoutMs_ = connectMs > 0 ? connectMs : kConnectTimeoutMs;
  receiveTimeoutMs_ = receiveMs > 0 ? receiveMs : kReceiveTimeoutMs;
}

void HttpClient::Trace(const std::string& line, bool failure) const {
  if (trace_) trace_(line, failure);
}

void HttpClient::CloseSocket() {
  if (!socket_) return;
  cancel_->Detach();
  socket_.reset();
}

int HttpClient::Fetch(const std::string& url, const std::string& filePath, int bodyLimit, const char* fileMode) {
  url_ = url;
  body_.clear();
  header_.clear();
  status_ = 0;
  contentLength_ = 0;
  bodyBytes_ = 0;
  headerBytes_ = 0;
  parts_ = SplitHttpUrl(url);
  if (cancel_->Cancelled()) {
    Trace("Abgebrochen", true);
    return 0;
  }
  Sink sink(body_);
  if (!filePath.empty() && !sink.OpenFile(filePath, fileMode)) {
    Trace("Datei kann nicht angelegt werden: " + filePath, true);
    return 0;
  }
  if (Connect() != 1) {
    CloseSocket();
    return 0;
  }
  if (!SendRequest()) {
    CloseSocket();
    return 0;
  }
  const int status = ReadResponse(sink, bodyLimit);
  CloseSocket();
  if (!sink.Finish()) {
    Trace("Datei kann nicht geschrieben werden: " + filePath, true);
    return 0;
  }
  return status;
}

int HttpClient::Connect() {
  CloseSocket();
  socket_ = sockets_.Create();
  cancel_->Attach(socket_.get());
  if (socket_->Open() != 1) {
    errorText_ = "Socket Error:(-100)\r\n";
    Trace(errorText_, true);
    return kSocketCreateFailed;
  }
  Trace("Verbinde mit Host:" + parts_.host, false);
  std::uint32_t address = 0;
  if (!parts_.valid || socket_->Resolve(parts_.name, address) != 1) {
    errorText_ = "Keine Verbindung zur Host:" + parts_.host + " (ERR1)\r\n";
    Trace(errorText_, true);
    return kLookupFailed;
  }
  const int port = std::atoi(parts_.port.c_str());
  char line[96];
  std::snprintf(line, sizeof line, "sin.sin_port :%d, sin.sin_addr.s_addr : %d ", port,
                static_cast<int>(address));
  Trace(line, false);
  if (socket_->Connect(address, static_cast<std::uint16_t>(port), connectTimeoutMs_) != 1) {
    Trace("Verbindungsaufbau zur Host:" + parts_.host + " fehlgeschlagen\r\n", true);
    return kConnectFailed;
  }
  Trace("Verbunden mit Host:" + parts_.host, false);
  return 1;
}

bool HttpClient::SendRequest() {
  std::string request = "GET " + parts_.path + " HTTP/1.0\r\n";
  request += "Accept: */*\r\n";
  request += "User-Agent: Mozilla/4.0 \r\n";
  if (ifModifiedSince_.size() > 9) request += "If-Modified-Since: " + ifModifiedSince_ + "\r\n";
  request += "Connection: close\r\n";
  request += "Host: " + parts_.host + "\r\n";
  request += "\r\n";
  bytesSent_ = socket_->Send(request.data(), static_cast<int>(request.size()), receiveTimeoutMs_);
  if (bytesSent_ == 0) {
    Trace("Socket Fehler (0x31)", true);
    return false;
  }
  if (bytesSent_ < 0) {
    Trace("Socket Fehler (0x32)", true);
    return false;
  }
  return true;
}

int HttpClient::ReadResponse(Sink& sink, int bodyLimit) {
  int headerEnd = -1;
  while (headerEnd < 0) {
    if (headerBytes_ >= kHeaderLimit) {
      Trace("Maximale HTTP-Header länge \"8000\" überschriten", true);
      break;
    }
    const int n = socket_->Receive(buffer_ + headerBytes_, kHeaderLimit - headerBytes_, receiveTimeoutMs_);
    if (n == 0) break;
    if (n < 0) {
      Trace(n == kAborted ? "Abgebrochen" : n == kTimedOut ? "Zeitüberschreitung" : "Socket Fehler (0x34)", true);
      return 0;
    }
    CountReceived(n);
    const int searchFrom = headerBytes_ > 3 ? headerBytes_ - 3 : 0;
    headerBytes_ += n;
    const int found = FindHeaderEnd(buffer_ + searchFrom, headerBytes_ - searchFrom);
    if (found >= 0) headerEnd = searchFrom + found;
  }
  buffer_[headerBytes_] = '\0';
  if (headerEnd >= 0) header_.assign(buffer_, static_cast<std::size_t>(headerEnd + 4));

  text::MarkerScanner scanner;
  std::string value;
  // Names are matched at the start of a line only, so that "X-Content-Length:" is not taken.
  contentLength_ = scanner.First(header_, "\r\nContent-Length:", "\r\n", value, true) ? LeadingNumber(value) : 0;
  if (contentLength_ == 0) Trace("No Content-Length", false);
  status_ = 0;
  if (scanner.First(header_, "HTTP/", "\r\n", value, true)) {
    const std::size_t first = value.find(' ');
    const std::size_t second = first == std::string::npos ? std::string::npos : value.find(' ', first + 1);
    if (second != std::string::npos) status_ = LeadingNumber(value.substr(first + 1, second - first - 1));
  }
  if (status_ != 200) return status_;
  return ReadBody(sink, static_cast<std::size_t>(headerEnd + 4), bodyLimit);
}

int HttpClient::ReadBody(Sink& sink, std::size_t bodyStart, int bodyLimit) {
  int first = headerBytes_ - static_cast<int>(bodyStart);
  if (contentLength_ > 0 && first > contentLength_) first = contentLength_;
  bodyBytes_ = first;
  if (!sink.Store(buffer_ + bodyStart, first)) return 0;
  if (contentLength_ > 0 && first >= contentLength_) return 200;
  for (;;) {
    const int n = socket_->Receive(buffer_, kHeaderLimit, receiveTimeoutMs_);
    if (n == 0) break;
    if (n < 0) {
      // A transfer that breaks off is no download: the caller keeps its old copy.
      Trace(n == kAborted ? "Abgebrochen" : n == kTimedOut ? "Zeitüberschreitung" : "Socket Fehler (0x34)", true);
      return 0;
    }
    CountReceived(n);
    bodyBytes_ += n;
    buffer_[n] = '\0';
    if (!sink.Store(buffer_, n)) return 0;
    if (bodyLimit > 0 && bodyBytes_ > bodyLimit) return 200;
  }
  if (contentLength_ > 0 && bodyBytes_ < contentLength_) {
    Trace("Verbindung vor Ende des Inhalts geschlossen", true);
    return 0;
  }
  return 200;
}

bool HttpClient::GetHeader(const std::string& name, std::string& out) const {
  text::MarkerScanner scanner;
  std::string value;
  out.clear();
  if (name.empty() || !scanner.First(header_, "\r\n" + name + ":", "\r\n", value, true)) return false;
  out = Trim(value);
  return !out.empty();
}

}  // namespace net
