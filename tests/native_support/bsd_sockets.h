// The StreamSocket service over BSD sockets, for the native tests and benchmarks (the program
// uses the Winsock service beside the Win32 code).
#pragma once
#include "net/core/stream_socket.h"

namespace testsupport {

net::SocketProvider& BsdSockets();

}  // namespace testsupport
