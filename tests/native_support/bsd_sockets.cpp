/*
 * Implements the net socket interfaces on POSIX sockets for the tests. A caller gets a BsdSocket
 * from the shared provider, opens it, and then resolves, connects, sends and receives. The
 * descriptor is non-blocking, so the waiting happens in Wait, which applies the timeout and
 * watches for an abort. Abort may come from another thread; it sets an atomic flag and shuts the
 * connection down, and the waiting call then returns net::kAborted.
 */
#include "native_support/bsd_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

namespace testsupport {

namespace {

// Waits are cut into slices so that Abort is seen even if the shutdown did not wake the wait.
constexpr int kSliceMs = 50;

// Turns errno values, from connect itself or from SO_ERROR later, into the interface's codes;
// causes without a code of their own become the general failure.
int ConnectResult(int error) {
  if (error == ECONNREFUSED) return net::kConnectRefused;
  if (error == ENETUNREACH || error == EHOSTUNREACH) return net::kUnreachable;
  if (error == ETIMEDOUT) return net::kTimedOut;
  return net::kConnectFailed;
}

class BsdSocket final : public net::StreamSocket {
 public:
  ~BsdSocket() override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) ::close(fd_);
  }

  int Open() override {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return net::kSocketCreateFailed;
    // Non-blocking mode is set before the descriptor is stored, so connect and recv return at once
    // and leave the waiting to Wait.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(mutex_);
    // Opening again replaces the earlier descriptor, which must be closed here or it would leak.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return 1;
  }

  int Resolve(const std::string& name, std::uint32_t& address) override {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (name.empty() || ::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr)
      return net::kLookupFailed;
    // The first IPv4 result is taken in network byte order, the form Connect puts into its target
    // unchanged; the port, by contrast, arrives in host order.
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return 1;
  }

  int Connect(std::uint32_t address, std::uint16_t port, int timeoutMs) override {
    if (aborted_) return net::kAborted;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = address;
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) return 1;
    if (errno != EINPROGRESS) return ConnectResult(errno);
    const int ready = Wait(POLLOUT, timeoutMs);
    if (ready == net::kAborted || ready == net::kTimedOut) return ready;
    if (ready != 1) return net::kConnectFailed;
    int error = 0;
    socklen_t size = sizeof error;
    // A socket also becomes writable when the connection attempt has failed, so readiness alone
    // proves nothing; SO_ERROR holds the real outcome.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return net::kConnectFailed;
    return error == 0 ? 1 : ConnectResult(error);
  }

  int Send(const char* data, int length, int timeoutMs) override {
    int sent = 0;
    while (sent < length) {
      // Each round gets the full timeout again, so it limits one wait and not the whole transfer.
      // If a wait fails, its code is returned even when part of the data has gone out.
      const int ready = Wait(POLLOUT, timeoutMs);
      if (ready != 1) return ready;
      // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could end
      // the process.
      const ssize_t n = ::send(fd_, data + sent, static_cast<size_t>(length - sent), MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n <= 0) return sent > 0 ? sent : (n == 0 ? 0 : net::kReceiveFailed);
      sent += static_cast<int>(n);
    }
    return sent;
  }

  int Receive(char* buffer, int length, int timeoutMs) override {
    if (length <= 0) return 0;
    for (;;) {
      if (aborted_) return net::kAborted;
      // Reading comes before waiting, so data already there is returned without a poll. A result
      // of 0 means the peer has closed.
      const ssize_t n = ::recv(fd_, buffer, static_cast<size_t>(length), 0);
      if (n == 0 && aborted_) return net::kAborted;  // the shutdown of Abort, not the peer's close
      if (n >= 0) return static_cast<int>(n);
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return net::kReceiveFailed;
      const int ready = Wait(POLLIN, timeoutMs);
      if (ready != 1) return ready;
    }
  }

  void Abort() override {
    // The flag is set before the shutdown so that a thread woken by it already sees the abort.
    // Shutting down instead of closing keeps the descriptor number from being reused while that
    // thread still holds it.
    aborted_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
  }

 private:
  // 1 when the socket is ready for `events`, net::kTimedOut, net::kAborted or net::kReceiveFailed.
  int Wait(short events, int timeoutMs) {
    // A fixed deadline on the steady clock keeps slices and interrupted polls from stretching the
    // timeout. With 120 ms the polls last at most 50, 50 and 20 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (aborted_) return net::kAborted;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return net::kTimedOut;
      pollfd p{fd_, events, 0};
      const int n = ::poll(&p, 1, static_cast<int>(left < kSliceMs ? left : kSliceMs));
      if (n < 0 && errno != EINTR) return net::kReceiveFailed;
      if (n > 0) return aborted_ ? net::kAborted : 1;
    }
  }

  std::mutex mutex_;  // guards fd_ against Abort from another thread
  int fd_ = -1;
  // Nothing in the class clears the flag, so an aborted socket stays aborted, even after another
  // Open.
  std::atomic<bool> aborted_{false};
};

class BsdProvider final : public net::SocketProvider {
 public:
  std::unique_ptr<net::StreamSocket> Create() override { return std::make_unique<BsdSocket>(); }
};

}  // namespace

net::SocketProvider& BsdSockets() {
  // Created at the first call and shared from then on; it holds no state, and each Create gives a
  // separate, unopened socket.
  static BsdProvider provider;
  return provider;
}

}  // namespace testsupport
