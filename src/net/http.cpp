/*
 * Forwards each download to the core, supplying the shared Winsock provider.
 */
#include "net/http.h"

#include "net/winsock_sockets.h"

namespace net {

int DownloadToFile(const std::string& filePath, const std::string& url, const char* fileMode, int bodyLimit,
                   FetchCancel* cancel, OverLimit overLimit, DownloadReport* report) {
  // The leading provider argument selects the core overload, so this call does not recurse.
  return DownloadToFile(WinsockSockets(), filePath, url, fileMode, bodyLimit, cancel, overLimit, report);
}

}  // namespace net
