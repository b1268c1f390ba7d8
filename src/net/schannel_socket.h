// TLS over another StreamSocket through the system's Schannel: TLS 1.2 with the host name in
// the handshake. The server's certificate is checked here, since Schannel under Wine checks
// nothing (and is told not to on Windows, so both behave alike): the chain must be built
// without any error status, and the SSL policy must accept it for the host name.
#pragma once
#include <memory>
#include <string>

#include "net/core/stream_socket.h"

namespace net {

// A socket whose Connect connects `inner` and then runs the handshake with `hostName`;
// Connect gives kCertificateUntrusted or kCertificateWrongName for a refused certificate and
// kTlsFailed for any other handshake failure.
std::unique_ptr<StreamSocket> MakeTlsSocket(std::unique_ptr<StreamSocket> inner, const std::string& hostName);

}  // namespace net
