#include "net/http.h"

#include "net/winsock_sockets.h"

namespace net {

int DownloadToFile(const std::string& filePath, const std::string& url, const char* fileMode, int bodyLimit,
                   FetchCancel* cancel) {
  return DownloadToFile(WinsockSockets(), filePath, url, fileMode, bodyLimit, cancel);
}

}  // namespace net
