#include "net/winsock_sockets.h"

#include "net/schannel_socket.h"

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

namespace net {

namespace {

// Starts Winsock when the program loads and cleans it up at exit, if the start succeeded.
class WinsockStartup {
 public:
  WinsockStartup() {
    WSADATA data;
    started_ = ::WSAStartup(MAKEWORD(1, 1), &data) == 0;
    if (!started_) ::MessageBoxA(nullptr, "WSAStartup - Error", "WSA-error", MB_OK);
  }
  ~WinsockStartup() {
    if (started_) ::WSACleanup();
  }
  WinsockStartup(const WinsockStartup&) = delete;
  WinsockStartup& operator=(const WinsockStartup&) = delete;
  bool Started() const { return started_; }

 private:
  bool started_ = false;
};

WinsockStartup g_winsock;

// Waits are cut into slices so that Abort is seen even if the shutdown did not wake the wait.
constexpr int kSliceMs = 50;

int ConnectResult(int error) {
  if (error == WSAECONNREFUSED) return kConnectRefused;
  if (error == WSAENETUNREACH || error == WSAEHOSTUNREACH) return kUnreachable;
  if (error == WSAETIMEDOUT) return kTimedOut;
  return kConnectFailed;
}

class WinsockSocket final : public StreamSocket {
 public:
  ~WinsockSocket() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
  }

  int Open() override {
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return kSocketCreateFailed;
    u_long nonBlocking = 1;
    ::ioctlsocket(s, FIONBIO, &nonBlocking);
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
    socket_ = s;
    return 1;
  }

  int Resolve(const std::string& name, std::uint32_t& address) override {
    if (name.empty()) return kLookupFailed;
    const unsigned long dotted = ::inet_addr(name.c_str());
    if (dotted != INADDR_NONE) {
      address = dotted;
      return 1;
    }
    // Winsock keeps the result per thread.
    const hostent* host = ::gethostbyname(name.c_str());
    if (host == nullptr || host->h_addrtype != AF_INET || host->h_addr_list == nullptr ||
        host->h_addr_list[0] == nullptr)
      return kLookupFailed;
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    return 1;
  }

  int Connect(std::uint32_t address, std::uint16_t port, int timeoutMs) override {
    if (aborted_) return kAborted;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = ::htons(port);
    target.sin_addr.s_addr = address;
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) return 1;
    const int started = ::WSAGetLastError();
    if (started != WSAEWOULDBLOCK) return ConnectResult(started);
    const int ready = Wait(false, timeoutMs);
    if (ready == kAborted || ready == kTimedOut) return ready;
    if (ready != 1) return kConnectFailed;
    int error = 0;
    int size = sizeof error;
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
      return kConnectFailed;
    return error == 0 ? 1 : ConnectResult(error);
  }

  int Send(const char* data, int length, int timeoutMs) override {
    // As in Receive: a wait only when the socket cannot take the bytes now.
    int sent = 0;
    while (sent < length) {
      if (aborted_) return kAborted;
      const int n = ::send(socket_, data + sent, length - sent, 0);
      if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) {
        const int ready = Wait(false, timeoutMs);
        if (ready != 1) return ready;
        continue;
      }
      if (n == SOCKET_ERROR && aborted_) return kAborted;  // the shutdown of Abort
      if (n <= 0) return sent > 0 ? sent : (n == 0 ? 0 : kReceiveFailed);
      sent += n;
    }
    return sent;
  }

  int Receive(char* buffer, int length, int timeoutMs) override {
    if (length <= 0) return 0;
    // Bytes that are there already are taken without a wait: under Wine each select is a
    // round trip to the server, which doubled the cost of a download.
    for (;;) {
      if (aborted_) return kAborted;
      const int n = ::recv(socket_, buffer, length, 0);
      if (n == 0 && aborted_) return kAborted;  // the shutdown of Abort, not the peer's close
      if (n != SOCKET_ERROR) return n;
      if (::WSAGetLastError() != WSAEWOULDBLOCK) return kReceiveFailed;
      const int ready = Wait(true, timeoutMs);
      if (ready != 1) return ready;
    }
  }

  void Abort() override {
    aborted_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ != INVALID_SOCKET) ::shutdown(socket_, SD_BOTH);
  }

 private:
  // 1 when the socket can be read (or written, or a connect ended), kTimedOut, kAborted or
  // kReceiveFailed.
  int Wait(bool forReading, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (aborted_) return kAborted;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return kTimedOut;
      const long slice = static_cast<long>(left < kSliceMs ? left : kSliceMs);
      timeval wait{0, slice * 1000};
      fd_set ready;
      fd_set failed;
      FD_ZERO(&ready);
      FD_ZERO(&failed);
      FD_SET(socket_, &ready);
      FD_SET(socket_, &failed);
      const int n = forReading ? ::select(0, &ready, nullptr, &failed, &wait)
                               : ::select(0, nullptr, &ready, &failed, &wait);
      if (n == SOCKET_ERROR) return kReceiveFailed;
      // A connect that failed is reported in the exception set; getsockopt tells the caller.
      if (n > 0) return aborted_ ? kAborted : 1;
    }
  }

  std::mutex mutex_;  // guards socket_ against Abort from another thread
  SOCKET socket_ = INVALID_SOCKET;
  std::atomic<bool> aborted_{false};
};

class WinsockProvider final : public SocketProvider {
 public:
  std::unique_ptr<StreamSocket> Create() override { return std::make_unique<WinsockSocket>(); }
  std::unique_ptr<StreamSocket> CreateTls(const std::string& hostName) override {
    return MakeTlsSocket(std::make_unique<WinsockSocket>(), hostName);
  }
};

}  // namespace

SocketProvider& WinsockSockets() {
  static WinsockProvider provider;
  return provider;
}

bool WinsockStarted() { return g_winsock.Started(); }

}  // namespace net
