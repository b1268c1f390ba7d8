// The program's own entry to the HTTP client: Winsock started by the static initialiser, and
// DownloadToFile over it.
#include <gtest/gtest.h>

#include "native/net/current_folder.h"
#include "native/net/loopback_server.h"
#include "net/http.h"
#include "net/winsock_sockets.h"

namespace {

TEST(Winsock, StartedBeforeMain) { EXPECT_TRUE(net::WinsockStarted()); }

TEST(Winsock, DownloadToFileOfTheProgram) {
  testsupport::CurrentFolderScope folder;
  testsupport::LoopbackServer server(testsupport::Always({"HTTP/1.0 200 OK\r\n\r\nZeile 1\nZeile 2\n"}));
  EXPECT_EQ(net::DownloadToFile("Temp\\ticker.ini", server.Url("/ticker.ini"), "w", 30000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp\\ticker.ini"), "Zeile 1\r\nZeile 2\r\n");
  const std::string log = testsupport::ReadFile("Temp/Glimmerfall.fcel");
  EXPECT_NE(log.find("\t200\tTemp\\ticker.ini\t" + server.Url("/ticker.ini") + "\tDownload\t\r\n"), std::string::npos);
}

}  // namespace
