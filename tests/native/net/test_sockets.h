// The socket service the HTTP tests run on: BSD sockets natively, Winsock in the Wine suite.
#pragma once
#if defined(_WIN32)
#include "net/winsock_sockets.h"
#else
#include "native_support/bsd_sockets.h"
#endif

namespace testsupport {

inline net::SocketProvider& TestSockets() {
#if defined(_WIN32)
  return net::WinsockSockets();
#else
  return testsupport::BsdSockets();
#endif
}

}  // namespace testsupport
