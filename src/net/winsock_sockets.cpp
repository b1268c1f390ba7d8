#include "net/winsock_sockets.h"

#include "net/schannel_socket.h"

#include <winsock2.h>
#include <windows.h>

#include "framework/handles.h"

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

int ConnectResult(int error) {
  if (error == WSAECONNREFUSED) return kConnectRefused;
  if (error == WSAENETUNREACH || error == WSAEHOSTUNREACH) return kUnreachable;
  if (error == WSAETIMEDOUT) return kTimedOut;
  return kConnectFailed;
}

using Clock = std::chrono::steady_clock;

Clock::time_point DeadlineIn(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

// A non-blocking socket whose network events (data, room to send, the end of a connect, the
// peer's close) set one event, so that every wait is a wait for that event or for Abort's. A
// select would do as well, but under Wine it costs several round trips to the server per wait.
class WinsockSocket final : public StreamSocket {
 public:
  ~WinsockSocket() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
  }

  int Open() override {
    if (!network_ || !abort_) return kSocketCreateFailed;
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return kSocketCreateFailed;
    // Also makes the socket non-blocking.
    if (::WSAEventSelect(s, network_.Get(), FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) != 0) {
      ::closesocket(s);
      return kSocketCreateFailed;
    }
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
    // Other events than the connect's end only repeat the wait.
    const Clock::time_point deadline = DeadlineIn(timeoutMs);
    for (;;) {
      const int ready = Wait(deadline);
      if (ready == kAborted || ready == kTimedOut) return ready;
      if (ready != 1) return kConnectFailed;
      WSANETWORKEVENTS events{};
      if (::WSAEnumNetworkEvents(socket_, nullptr, &events) != 0) return kConnectFailed;
      if ((events.lNetworkEvents & FD_CONNECT) == 0) continue;
      const int error = events.iErrorCode[FD_CONNECT_BIT];
      return error == 0 ? 1 : ConnectResult(error);
    }
  }

  int Send(const char* data, int length, int timeoutMs) override {
    // As in Receive: a wait only when the socket cannot take the bytes now.
    const Clock::time_point deadline = DeadlineIn(timeoutMs);
    int sent = 0;
    while (sent < length) {
      if (aborted_) return kAborted;
      const int n = ::send(socket_, data + sent, length - sent, 0);
      if (n == SOCKET_ERROR && ::WSAGetLastError() == WSAEWOULDBLOCK) {
        const int ready = Wait(deadline);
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
    // Bytes that are there already are taken without a wait.
    const Clock::time_point deadline = DeadlineIn(timeoutMs);
    for (;;) {
      if (aborted_) return kAborted;
      const int n = ::recv(socket_, buffer, length, 0);
      if (n == 0 && aborted_) return kAborted;  // the shutdown of Abort, not the peer's close
      if (n != SOCKET_ERROR) return n;
      if (::WSAGetLastError() != WSAEWOULDBLOCK) return kReceiveFailed;
      const int ready = Wait(deadline);
      if (ready != 1) return ready;
    }
  }

  void Abort() override {
    aborted_ = true;
    ::SetEvent(abort_.Get());
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ != INVALID_SOCKET) ::shutdown(socket_, SD_BOTH);
  }

 private:
  // 1 after a network event (the caller tries again), kTimedOut, kAborted or kReceiveFailed.
  int Wait(Clock::time_point deadline) {
    const HANDLE events[2] = {abort_.Get(), network_.Get()};
    for (;;) {
      if (aborted_) return kAborted;
      const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return kTimedOut;
      const DWORD woken = ::WaitForMultipleObjects(2, events, FALSE, static_cast<DWORD>(left));
      if (woken == WAIT_OBJECT_0) return kAborted;
      if (woken == WAIT_OBJECT_0 + 1) return 1;
      if (woken != WAIT_TIMEOUT) return kReceiveFailed;
    }
  }

  std::mutex mutex_;  // guards socket_ against Abort from another thread
  SOCKET socket_ = INVALID_SOCKET;
  std::atomic<bool> aborted_{false};
  const fw::Handle network_{::CreateEventA(nullptr, FALSE, FALSE, nullptr)};  // set by the socket's events
  const fw::Handle abort_{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};     // set by Abort, for good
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
