// The socket service the HTTP tests run on: BSD sockets natively, Winsock in the Wine suite.
#pragma once
#if defined(_WIN32)
#include "net/winsock_sockets.h"
#else
#include "native_support/bsd_sockets.h"
#endif

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

inline net::SocketProvider& TestSockets() {
#if defined(_WIN32)
  return net::WinsockSockets();
#else
  return testsupport::BsdSockets();
#endif
}

// The test's socket service with a "TLS" that is plain TCP, so that https addresses reach the
// loopback server as they are; the host names asked for TLS are recorded.
class TlsLessSockets final : public net::SocketProvider {
 public:
  std::unique_ptr<net::StreamSocket> Create() override { return TestSockets().Create(); }
  std::unique_ptr<net::StreamSocket> CreateTls(const std::string& hostName) override {
    tlsNames.push_back(hostName);
    return TestSockets().Create();
  }
  std::vector<std::string> tlsNames;
};

}  // namespace testsupport
