// The HTTP client as the program uses it: over Winsock.
#pragma once
#include <string>

#include "net/core/download.h"
#include "net/core/http_client.h"
#include "net/core/http_date.h"

namespace net {

// DownloadToFile of the core over the program's Winsock service.
int DownloadToFile(const std::string& filePath, const std::string& url, const char* fileMode, int bodyLimit,
                   FetchCancel* cancel = nullptr);

}  // namespace net
