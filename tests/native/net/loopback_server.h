// A test HTTP server on 127.0.0.1 (a free port) that answers each connection byte for byte with
// what the test's handler returns. One connection at a time, every wait bounded. Builds with
// BSD sockets natively and with Winsock in the Wine suite.
#pragma once
#if defined(_WIN32)
#include <winsock2.h>
#include <windows.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Reply {
  std::string bytes;       // sent as they are
  bool answer = true;      // false: take the request and say nothing
  bool holdOpen = false;   // after the answer, keep the connection until the client closes it
  std::size_t piece = 0;   // send in pieces of this many bytes (0: in one go)
  int pauseMs = 1;         // between pieces
  std::size_t dripFrom = 0;  // the bytes before this offset go in one piece
};

// Gets the request (up to its empty line) and the number of the connection, from 0.
using Handler = std::function<Reply(const std::string& request, int index)>;

class LoopbackServer {
 public:
#if defined(_WIN32)
  using Socket = SOCKET;
  static constexpr Socket kNone = INVALID_SOCKET;
#else
  using Socket = int;
  static constexpr Socket kNone = -1;
#endif

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
#if defined(_WIN32)
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
#endif
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (listener_ == kNone || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0)
      return;
#if defined(_WIN32)
    int size = sizeof address;
#else
    socklen_t size = sizeof address;
#endif
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }

  ~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ != kNone) Close(listener_);
#if defined(_WIN32)
    ::WSACleanup();
#endif
  }

  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t Port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // For each connection that was held open: whether the client hung up before the server did.
  std::vector<bool> ClientClosedFirst() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clientClosedFirst_;
  }
  bool WaitForRequests(std::size_t count, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_.size() >= count; });
  }
  // Waits until every connection taken so far has been finished by the server.
  bool WaitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished_ == accepted_; });
  }

 private:
  static constexpr int kSliceMs = 20;
  static constexpr int kRequestMs = 5000;
  static constexpr int kHoldMs = 10000;

  static void Close(Socket s) {
#if defined(_WIN32)
    ::closesocket(s);
#else
    ::close(s);
#endif
  }

  // True when `s` has something to read within `ms`.
  static bool Readable(Socket s, int ms) {
#if defined(_WIN32)
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval wait{0, ms * 1000};
    return ::select(0, &set, nullptr, nullptr, &wait) > 0;
#else
    pollfd p{s, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
#endif
  }

  static int SendAll(Socket s, const char* data, std::size_t length) {
#if defined(_WIN32)
    return ::send(s, data, static_cast<int>(length), 0);
#else
    return static_cast<int>(::send(s, data, length, MSG_NOSIGNAL));
#endif
  }

  void Serve() {
    int index = 0;
    while (!stop_) {
      if (!Readable(listener_, kSliceMs)) continue;
      const Socket client = ::accept(listener_, nullptr, nullptr);
      if (client == kNone) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++accepted_;
      }
      Answer(client, index++);
      Close(client);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++finished_;
      }
      changed_.notify_all();
    }
  }

  void Answer(Socket client, int index) {
    std::string request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestMs);
    char chunk[4096];
    while (!stop_ && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 &&
           std::chrono::steady_clock::now() < deadline) {
      if (!Readable(client, kSliceMs)) continue;
      const int n = static_cast<int>(::recv(client, chunk, sizeof chunk, 0));
      if (n <= 0) break;
      request.append(chunk, static_cast<std::size_t>(n));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    changed_.notify_all();
    const Reply reply = handler_(request, index);
    if (reply.answer) {
      const std::size_t piece = reply.piece == 0 ? reply.bytes.size() : reply.piece;
      std::size_t at = 0;
      if (reply.dripFrom > 0 && SendAll(client, reply.bytes.data(), std::min(reply.dripFrom, reply.bytes.size())) > 0)
        at = std::min(reply.dripFrom, reply.bytes.size());
      for (; at < reply.bytes.size() && !stop_; at += piece) {
        const std::size_t length = std::min(piece, reply.bytes.size() - at);
        if (SendAll(client, reply.bytes.data() + at, length) <= 0) break;
        if (reply.piece != 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMs));
      }
    }
    if (!reply.answer || reply.holdOpen) {
      bool clientClosed = false;
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHoldMs);
      while (!stop_ && !clientClosed && std::chrono::steady_clock::now() < until) {
        if (!Readable(client, kSliceMs)) continue;
        if (::recv(client, chunk, sizeof chunk, 0) <= 0) clientClosed = true;
      }
      std::lock_guard<std::mutex> lock(mutex_);
      clientClosedFirst_.push_back(clientClosed);
    }
  }

  Handler handler_;
  Socket listener_ = kNone;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> requests_;
  std::vector<bool> clientClosedFirst_;
  int accepted_ = 0;
  int finished_ = 0;
};

// A server that gives every connection the same reply.
inline Handler Always(Reply reply) {
  return [reply](const std::string&, int) { return reply; };
}

}  // namespace testsupport
