// The StreamSocket service over Winsock (with TLS through Schannel for https), and the
// program's start of Winsock: version 1.1, once, by a static initialiser before the main
// window exists.
#pragma once
#include "net/core/stream_socket.h"

namespace net {

SocketProvider& WinsockSockets();

// Whether the start of Winsock succeeded.
bool WinsockStarted();

}  // namespace net
