// The HTTP client as the program uses it: over Winsock. A client of its own for a fetch into
// memory is made as `net::HttpClient client(net::WinsockSockets());`.
#pragma once
#include <string>

#include "net/core/download.h"
#include "net/core/http_client.h"
#include "net/core/http_date.h"
#include "net/winsock_sockets.h"

namespace net {

// DownloadToFile of the core over the program's Winsock service.
int DownloadToFile(const std::string& filePath, const std::string& url, const char* fileMode, int bodyLimit,
                   FetchCancel* cancel = nullptr, OverLimit overLimit = OverLimit::kKeepCut,
                   DownloadReport* report = nullptr);

}  // namespace net
