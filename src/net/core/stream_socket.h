// The small blocking TCP service the HTTP client runs on: BSD sockets in the native build,
// Winsock (and Schannel for TLS) in the program. Every wait is bounded by a time-out, and Abort,
// the one call allowed from another thread, shuts the connection down so that a waiting call
// returns at once.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace net {

// Results of StreamSocket calls besides byte counts.
constexpr int kSocketCreateFailed = -100;
constexpr int kConnectFailed = -101;
constexpr int kLookupFailed = -103;
constexpr int kConnectRefused = -104;  // nobody listens on the port
constexpr int kUnreachable = -105;     // no route to the network or host
constexpr int kReceiveFailed = -1;
constexpr int kTimedOut = -2;
constexpr int kAborted = -3;
// Results of the TLS handshake in Connect of a socket from CreateTls.
constexpr int kTlsFailed = -110;
constexpr int kCertificateUntrusted = -111;  // chain or policy error: unknown CA, self-signed, expired, ...
constexpr int kCertificateWrongName = -112;  // a trusted certificate for another name

class StreamSocket {
 public:
  virtual ~StreamSocket() = default;
  // Creates the IPv4 stream socket: 1, or kSocketCreateFailed.
  virtual int Open() = 0;
  // Looks up `name` (a host name or a dotted address): 1 with the address in network byte
  // order, or kLookupFailed.
  virtual int Resolve(const std::string& name, std::uint32_t& address) = 0;
  // 1 when connected within `timeoutMs` (for a TLS socket: with the handshake done and the
  // certificate accepted), else kConnectRefused, kUnreachable, kTimedOut, kConnectFailed, a
  // TLS result, or kAborted after Abort.
  virtual int Connect(std::uint32_t address, std::uint16_t port, int timeoutMs) = 0;
  // Sends all bytes: their count, 0 when nothing could be sent, or a negative result.
  virtual int Send(const char* data, int length, int timeoutMs) = 0;
  // Up to `length` bytes: their count, 0 when the peer closed, or a negative result.
  virtual int Receive(char* buffer, int length, int timeoutMs) = 0;
  // From any thread: ends the connection; calls waiting or to come return kAborted.
  virtual void Abort() = 0;
};

class SocketProvider {
 public:
  virtual ~SocketProvider() = default;
  virtual std::unique_ptr<StreamSocket> Create() = 0;
  // A socket that speaks TLS once connected, with `hostName` sent in the handshake and its
  // certificate checked against that name; null when the service has no TLS.
  virtual std::unique_ptr<StreamSocket> CreateTls(const std::string& hostName) { return nullptr; }
};

}  // namespace net
