/*
 * Fetches one URL over a blocking socket and puts the body into a string or a file. Fetch resets
 * the results, opens the target, then runs Connect, SendRequest and ReadResponse in that order and
 * closes the socket whichever of them fails. ReadResponse gathers the header in buffer_ and hands
 * a 200 answer to ReadBody, which undoes chunking and compression on the way to the Sink. The
 * shared deadline_ shortens the socket waits through WaitBudget. Another thread can stop the work
 * through FetchCancel, which knows the attached socket.
 */
#include "net/core/http_client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/core/file_handle.h"
#include "net/core/chunked_decoder.h"
#include "net/core/content_decoding.h"

namespace net {

namespace {

// Relaxed order is enough because no other data is published through this count; it wraps past
// 4294967295.
std::atomic<std::uint32_t> g_received{0};

// A deadline, not the silence time-out, ended the wait.
constexpr int kDeadlinePassed = -50;
// An https address over a socket service without TLS.
constexpr int kNoTls = -51;

void CountReceived(int bytes) {
  if (bytes > 0) g_received.fetch_add(static_cast<std::uint32_t>(bytes), std::memory_order_relaxed);
}

// The log note for a failed Connect.
const char* ConnectNote(int result) {
  switch (result) {
    // Connect also returns this code for an address that SplitHttpUrl marked invalid, without a
    // lookup.
    case kLookupFailed: return "Host nicht gefunden";
    case kConnectRefused: return "Verbindung abgelehnt";
    case kUnreachable: return "Host nicht erreichbar";
    case kTimedOut: return "Zeitüberschreitung beim Verbinden";
    case kDeadlinePassed: return "Zeitlimit der Anfrage überschritten";
    case kAborted: return "Abgebrochen";
    case kNoTls: return "HTTPS nicht verfügbar";
    case kTlsFailed: return "TLS-Handshake fehlgeschlagen";
    case kCertificateUntrusted: return "Zertifikat nicht vertrauenswürdig";
    case kCertificateWrongName: return "Zertifikat passt nicht zum Namen";
    default: return "Verbindungsaufbau fehlgeschlagen";
  }
}

// An entity tag as stored from an earlier answer: sent back only when it cannot break the
// request (no line break, no control byte) and is of a sane length.
bool IsSendableTag(const std::string& tag) {
  if (tag.empty() || tag.size() > 1024) return false;
  for (char c : tag) {
    // Where char is signed, a byte such as 0xE4 is negative and would fail the test against 0x20;
    // as unsigned it is 228 and passes.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::uint32_t TotalBytesReceived() { return g_received.load(std::memory_order_relaxed); }

void FetchCancel::Cancel() {
  // The flag is set before the lock is taken. If Attach gets the mutex first, this call finds the
  // socket and aborts it; if this call is first, Attach sees the flag and aborts the socket
  // itself.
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

// Where the body goes: a file (in text mode with CR LF line ends) or the memory string.
class HttpClient::Sink {
 public:
  Sink(std::string& body) : body_(&body) {}
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;

  // The file is opened in binary even for text mode, because Store writes the CR itself and a
  // translating C library would add a second one. A null `mode` counts as text.
  bool OpenFile(const std::string& path, const char* mode) {
    text_ = mode == nullptr || std::strchr(mode, 'b') == nullptr;
    file_ = fw::File(path, "wb");
    return static_cast<bool>(file_);
  }

  // False when a file could not take the bytes.
  bool Store(const char* bytes, int count) {
    if (count <= 0) return true;
    if (!file_) {
      // strnlen stops at a zero byte but reads no further than `count`, so no terminator is
      // needed: "ab\0cd" with count 5 adds "ab".
      body_->append(bytes, strnlen(bytes, static_cast<std::size_t>(count)));
      return true;
    }
    if (!text_) return std::fwrite(bytes, 1, static_cast<std::size_t>(count), file_.Get()) == static_cast<std::size_t>(count);
    // Writes the run before each line feed, then CR LF in its place: "a\nbc" goes out as "a", CR
    // LF, "bc". A run may be empty.
    int from = 0;
    for (int i = 0; i < count; ++i) {
      if (bytes[i] != '\n') continue;
      const std::size_t run = static_cast<std::size_t>(i - from);
      if (std::fwrite(bytes + from, 1, run, file_.Get()) != run || std::fwrite("\r\n", 1, 2, file_.Get()) != 2) return false;
      from = i + 1;
    }
    const std::size_t run = static_cast<std::size_t>(count - from);
    return std::fwrite(bytes + from, 1, run, file_.Get()) == run;
  }

  // stdio buffers what Store wrote, so a full disk may show first at the close. Fetch therefore
  // asks here before it reports a status.
  bool Finish() {
    return !file_ || file_.Close();
  }

 private:
  std::string* body_;
  fw::File file_;
  bool text_ = false;
};

HttpClient::HttpClient(SocketProvider& sockets) : sockets_(sockets) {}

HttpClient::~HttpClient() { CloseSocket(); }

void HttpClient::SetTimeouts(int connectMs, int receiveMs) {
  connectTimeoutMs_ = connectMs > 0 ? connectMs : kConnectTimeoutMs;
  receiveTimeoutMs_ = receiveMs > 0 ? receiveMs : kReceiveTimeoutMs;
}

void HttpClient::SetDeadlines(int headerMs, int totalMs) {
  headerDeadlineMs_ = headerMs > 0 ? headerMs : kHeaderDeadlineMs;
  fetchDeadlineMs_ = totalMs > 0 ? totalMs : kFetchDeadlineMs;
}

void HttpClient::Trace(const std::string& line, bool failure) const {
  if (trace_) trace_(line, failure);
}

int HttpClient::Fail(const std::string& note) {
  failureNote_ = note;
  return 0;
}

int HttpClient::FailReceive(int result) {
  const char* line = result == kAborted          ? "Abgebrochen"
                     : result == kTimedOut       ? "Zeitüberschreitung"
                     : result == kDeadlinePassed ? "Zeitlimit der Anfrage überschritten"
                                                 : "Socket Fehler (0x34)";
  Trace(line, true);
  return Fail(result == kReceiveFailed ? "Empfangsfehler" : line);
}

// Detach must come before the reset, or Cancel in another thread could abort a freed socket. It
// has to reach the object Connect attached to, so cancel_ must not change while a socket is open.
void HttpClient::CloseSocket() {
  if (!socket_) return;
  cancel_->Detach();
  socket_.reset();
}

// The longest wait allowed now: `longestMs`, or less when the running deadline is nearer;
// 0 once it has passed.
int HttpClient::WaitBudget(int longestMs) const {
  const long long left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
  if (left <= 0) return 0;
  return left < longestMs ? static_cast<int>(left) : longestMs;
}

// Tells silence from an expired deadline by the wait it granted: with a 30000 ms time-out and 5000
// ms left, the socket waits 5000 ms and its kTimedOut becomes kDeadlinePassed.
int HttpClient::Receive(char* buffer, int length) {
  const int wait = WaitBudget(receiveTimeoutMs_);
  if (wait <= 0) return kDeadlinePassed;
  const int n = socket_->Receive(buffer, length, wait);
  return n == kTimedOut && wait < receiveTimeoutMs_ ? kDeadlinePassed : n;
}

int HttpClient::Fetch(const std::string& url, const std::string& filePath, int bodyLimit, const char* fileMode) {
  url_ = url;
  body_.clear();
  header_.clear();
  failureNote_.clear();
  status_ = 0;
  contentLength_ = 0;
  bodyBytes_ = 0;
  headerBytes_ = 0;
  parts_ = SplitHttpUrl(url);
  const Clock::time_point start = Clock::now();
  // Both deadlines count from one start. With the defaults the header has 30 s, and the body may
  // use what is left of the 300 s.
  deadline_ = start + std::chrono::milliseconds(headerDeadlineMs_);
  fetchDeadline_ = start + std::chrono::milliseconds(fetchDeadlineMs_);
  // Tested before the file is opened, so a fetch cancelled beforehand leaves an existing file
  // alone.
  if (cancel_->Cancelled()) {
    Trace("Abgebrochen", true);
    return Fail("Abgebrochen");
  }
  Sink sink(body_);
  if (!filePath.empty() && !sink.OpenFile(filePath, fileMode)) {
    Trace("Datei kann nicht angelegt werden: " + filePath, true);
    return Fail("Datei kann nicht angelegt werden");
  }
  const int connected = Connect();
  if (connected != 1) {
    CloseSocket();
    return Fail(ConnectNote(connected));
  }
  if (!SendRequest()) {
    CloseSocket();
    return Fail("Senden fehlgeschlagen");
  }
  const int status = ReadResponse(sink, bodyLimit);
  CloseSocket();
  // A cancel that came while the last bytes arrived may have looked like the server's close.
  if (cancel_->Cancelled() && failureNote_.empty()) {
    Trace("Abgebrochen", true);
    return Fail("Abgebrochen");
  }
  // Runs after a failed response too; a failed close then replaces the earlier note.
  if (!sink.Finish()) {
    Trace("Datei kann nicht geschrieben werden: " + filePath, true);
    return Fail("Datei kann nicht geschrieben werden");
  }
  return status;
}

int HttpClient::Connect() {
  CloseSocket();
  socket_ = parts_.secure ? sockets_.CreateTls(parts_.name) : sockets_.Create();
  if (!socket_) {
    errorText_ = "Keine Verbindung zur Host:" + parts_.host + " (HTTPS)\r\n";
    Trace(errorText_, true);
    return kNoTls;
  }
  // Attached before Open, so a cancel can reach the socket during the lookup, the connect and the
  // TLS handshake too.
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
  // The handshake of a TLS socket counts against the header's deadline as well.
  const int wait = WaitBudget(connectTimeoutMs_);
  int result = wait > 0 ? socket_->Connect(address, static_cast<std::uint16_t>(port), wait) : kDeadlinePassed;
  if (result == kTimedOut && wait < connectTimeoutMs_) result = kDeadlinePassed;
  if (result != 1) {
    Trace("Verbindungsaufbau zur Host:" + parts_.host + " fehlgeschlagen\r\n", true);
    return result;
  }
  Trace("Verbunden mit Host:" + parts_.host, false);
  return 1;
}

bool HttpClient::SendRequest() {
  std::string request = "GET " + parts_.path + " HTTP/1.0\r\n";
  request += "Accept: */*\r\n";
  request += std::string("Accept-Encoding: ") + kAcceptedCodings + "\r\n";
  request += "User-Agent: Mozilla/4.0 \r\n";
  if (ifModifiedSince_.size() > 9) request += "If-Modified-Since: " + ifModifiedSince_ + "\r\n";
  if (IsSendableTag(ifNoneMatch_)) request += "If-None-Match: " + ifNoneMatch_ + "\r\n";
  // ReadBody counts on this: a body with neither length nor chunks ends where the server closes.
  request += "Connection: close\r\n";
  request += "Host: " + parts_.host + "\r\n";
  request += "\r\n";
  const int wait = WaitBudget(receiveTimeoutMs_);
  bytesSent_ = wait > 0 ? socket_->Send(request.data(), static_cast<int>(request.size()), wait) : kTimedOut;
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
      return Fail("Antwortkopf zu lang");
    }
    const int n = Receive(buffer_ + headerBytes_, kHeaderLimit - headerBytes_);
    if (n == 0) break;
    if (n < 0) return FailReceive(n);
    CountReceived(n);
    // Steps back two bytes because the blank line may be split between receives. If 100 bytes end
    // in LF CR and the next receive starts with LF, the search begins at 98, finds 3, and
    // headerEnd becomes 101.
    const int searchFrom = headerBytes_ > 2 ? headerBytes_ - 2 : 0;
    headerBytes_ += n;
    const int found = FindHeaderEnd(buffer_ + searchFrom, headerBytes_ - searchFrom);
    if (found >= 0) headerEnd = searchFrom + found;
  }
  buffer_[headerBytes_] = '\0';
  if (headerEnd < 0) return Fail("Keine gültige Antwort");
  header_.assign(buffer_, static_cast<std::size_t>(headerEnd));

  const ResponseHead head = ParseResponseHead(header_);
  contentLength_ = head.hasLength && !head.chunked ? head.contentLength : 0;
  if (!head.hasLength && !head.chunked) Trace("No Content-Length", false);
  status_ = head.status;
  if (status_ == 0) return Fail("Keine gültige Antwort");
  // Returns with the body unread and the note empty: a status such as 304 or 404 is an answer, not
  // a failed transfer.
  if (status_ != 200) return status_;
  if (head.lengthConflict && !head.chunked) {
    Trace("Content-Length widersprüchlich", true);
    return Fail("Widersprüchliche Content-Length");
  }
  // From here the waits run against the whole fetch; without this switch a long download would be
  // cut off at the header's deadline.
  deadline_ = fetchDeadline_;
  return ReadBody(sink, head, headerEnd, bodyLimit);
}

// Each round unchunks or trims the bytes at hand, stores them, tests for the end and receives
// more. The first round takes what arrived behind the header: with 500 bytes in buffer_ and
// `bodyStart` 420 that is 80 bytes, or 0 when the header came alone.
int HttpClient::ReadBody(Sink& sink, const ResponseHead& head, int bodyStart, int bodyLimit) {
  const bool byLength = head.hasLength && !head.chunked;
  const bool refuse = overLimit_ == OverLimit::kRefuse && bodyLimit > 0;
  const std::string tooLarge = "Zu groß (über " + std::to_string(bodyLimit) + " Bytes)";
  std::string codingName;
  FindHeaderField(header_, "Content-Encoding", codingName);
  const ContentCoding coding = CodingFromHeader(codingName);
  if (coding == ContentCoding::kUnknown) {
    Trace("Unbekannte Inhaltskodierung: " + codingName, true);
    return Fail("Unbekannte Inhaltskodierung");
  }
  // The limit is one of the decoded body: a compressed body is judged by what it unpacks to.
  std::unique_ptr<ContentDecoder> inflater;
  if (coding != ContentCoding::kIdentity) inflater.reset(new ContentDecoder(coding, bodyLimit));
  // Refuses before a body byte is stored when the header already shows the excess; other bodies
  // are measured as they arrive.
  if (refuse && byLength && !inflater && head.contentLength > bodyLimit) return Fail(tooLarge);
  const ContentDecoder::Store store = [&sink](const char* bytes, int count) { return sink.Store(bytes, count); };
  ChunkedDecoder decoder;
  char* bytes = buffer_ + bodyStart;
  int count = headerBytes_ - bodyStart;
  for (;;) {
    if (head.chunked) {
      // The decoder lives outside the loop because a chunk may span receives. Its output is read
      // from the same buffer.
      count = decoder.Decode(bytes, count);
      if (count < 0) {
        Trace("Chunk-Kodierung fehlerhaft", true);
        return Fail("Fehlerhafte Chunk-Kodierung");
      }
    } else if (byLength && count > head.contentLength - bodyBytes_) {
      // Bytes past the announced length are dropped: of 10 announced with 4 already counted, a
      // receive of 20 yields 6.
      count = head.contentLength - bodyBytes_;
    }
    bodyBytes_ += count;
    const bool complete = head.chunked ? decoder.Done() : byLength && bodyBytes_ >= head.contentLength;
    if (inflater) {
      switch (inflater->Decode(bytes, count, store)) {
        case ContentDecoder::Result::kBroken:
          Trace("Komprimierte Daten fehlerhaft", true);
          return Fail("Fehlerhafte Komprimierung");
        case ContentDecoder::Result::kStoreFailed: return Fail("Datei kann nicht geschrieben werden");
        case ContentDecoder::Result::kTooLarge: return refuse ? Fail(tooLarge) : 200;
        case ContentDecoder::Result::kDone: return 200;
        case ContentDecoder::Result::kMore: break;
      }
      if (complete) {
        if (inflater->Done()) return 200;
        Trace("Komprimierte Daten unvollständig", true);
        return Fail("Komprimierte Daten unvollständig");
      }
    } else {
      if (!sink.Store(bytes, count)) return Fail("Datei kann nicht geschrieben werden");
      // Stands after Store so that kKeepCut keeps the chunk that crossed the limit, and before the
      // test for completeness so that kRefuse also rejects a complete body that is too long.
      // Exactly `bodyLimit` bytes pass.
      if (bodyLimit > 0 && bodyBytes_ > bodyLimit) return refuse ? Fail(tooLarge) : 200;
      if (complete) return 200;
    }

    // Big receives, but never so big that a cut body goes more than kHeaderLimit beyond its limit.
    int ask = kBodyChunk;
    // With a limit of 1000 and 300 bytes in, this asks for 1000 - 300 + 8192 = 8892. An inflated
    // body is exempt because bodyBytes_ counts its compressed bytes.
    if (!inflater && bodyLimit > 0 && bodyLimit - bodyBytes_ + kHeaderLimit < ask)
      ask = bodyLimit - bodyBytes_ + kHeaderLimit;
    // The extra byte holds the zero set below. The size stays the same, so later rounds do not
    // allocate.
    bodyBuffer_.resize(kBodyChunk + 1);
    const int n = Receive(bodyBuffer_.data(), ask);
    if (n == 0) break;
    if (n < 0) return FailReceive(n);  // a transfer that breaks off is no download
    CountReceived(n);
    bodyBuffer_[static_cast<std::size_t>(n)] = '\0';
    bytes = bodyBuffer_.data();
    count = n;
  }
  // Both forms announce their end, so a close that gets here came too early. Otherwise the close
  // is the end, provided a compressed stream is finished.
  if (head.chunked || byLength) {
    Trace("Verbindung vor Ende des Inhalts geschlossen", true);
    return Fail("Verbindung vor Ende des Inhalts geschlossen");
  }
  if (inflater && !inflater->Done()) {
    Trace("Komprimierte Daten unvollständig", true);
    return Fail("Komprimierte Daten unvollständig");
  }
  return 200;
}

bool HttpClient::GetHeader(const std::string& name, std::string& out) const {
  return FindHeaderField(header_, name, out);
}

}  // namespace net
