// The StreamSocket service over BSD sockets, for the native build (tests, benchmarks).
#pragma once
#if !defined(_WIN32)
#include "net/core/stream_socket.h"

namespace net {

SocketProvider& BsdSockets();

}  // namespace net
#endif
