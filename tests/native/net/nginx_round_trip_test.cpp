// One round trip against a real web server on loopback: nginx from Debian's packages, with a
// configuration of its own in a temporary folder, on a free port, stopped afterwards.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "current_folder.h"
#include "native_support/bsd_sockets.h"
#include "nginx_server.h"
#include "net/core/download.h"
#include "net/core/http_date.h"

namespace {

using testsupport::FindNginx;
using testsupport::NginxServer;

// Returns the text between the first and second tab of each log line, in file order. For a line
// "x\t200\ty\r\n" it gives "200" and goes on after the line end.
std::vector<std::string> LogStatuses() {
  std::vector<std::string> statuses;
  const std::string log = testsupport::ReadFile(net::kDownloadLogPath);
  for (std::size_t at = 0; (at = log.find('\t', at)) != std::string::npos;) {
    // Without a second tab, end is npos: substr then takes the rest of the log, and the next two
    // searches start at npos, find nothing and end the loop.
    const std::size_t end = log.find('\t', at + 1);
    statuses.push_back(log.substr(at + 1, end - at - 1));
    // Jumping to the line end skips the later tabs of the same line, so each line gives one
    // status.
    at = log.find("\r\n", end);
  }
  return statuses;
}

TEST(NginxRoundTrip, SecondDownloadOfAnUnchangedFileGets304) {
  const std::string binary = FindNginx();
  if (binary.empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs nginx-light)";
  testsupport::CurrentFolderScope folder;
  const std::string base = folder.Folder().string();
  std::filesystem::create_directories(base + "/www/ordner");
  const std::string feed = "<rss><item><title>Schnee in Sicht</title></item></rss>\n";
  testsupport::WriteFile(base + "/www/news.xml", feed);
  testsupport::WriteFile(base + "/www/ordner/index.html", "<p>Ordner</p>");
  // A fixed date on the served file makes the date that nginx sends predictable; the copy's own
  // time is compared with it below.
  ASSERT_TRUE(net::SetFileTimeFromHttpDate(base + "/www/news.xml", {2026, 12, 17, 9, 30, 0}));

  // Declared after the folder, so it is destroyed first: nginx has stopped before the folder scope
  // ends.
  NginxServer nginx(binary, base, base + "/www");
  ASSERT_TRUE(nginx.Ready()) << testsupport::ReadFile(base + "/error.log");

  net::SocketProvider& sockets = testsupport::BsdSockets();
  EXPECT_EQ(net::DownloadToFile(sockets, "Temp/news.xml", nginx.Url("/news.xml"), "wb", 25000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/news.xml"), feed);
  std::string since;
  ASSERT_TRUE(net::FileTimeToHttpDate("Temp/news.xml", since));
  // The copy carries the server's date, not the time of the download. The next request depends on
  // this to get its 304.
  EXPECT_EQ(since, "Thu, 17 Dec 2026 09:30:00 GMT");

  // nginx answers 304 only to its own date, exactly.
  EXPECT_EQ(net::DownloadToFile(sockets, "Temp/news.xml", nginx.Url("/news.xml"), "wb", 25000), 304);
  EXPECT_EQ(testsupport::ReadFile("Temp/news.xml"), feed);

  const std::string changed = "<rss><item><title>Es schneit</title></item></rss>\n";
  testsupport::WriteFile(base + "/www/news.xml", changed);
  // Moving the date by half an hour ends the match, so the same call that just got 304 now fetches
  // the new text.
  ASSERT_TRUE(net::SetFileTimeFromHttpDate(base + "/www/news.xml", {2026, 12, 17, 10, 0, 0}));
  EXPECT_EQ(net::DownloadToFile(sockets, "Temp/news.xml", nginx.Url("/news.xml"), "wb", 25000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/news.xml"), changed);

  // A folder without its "/" is redirected to an address with the explicit port.
  EXPECT_EQ(net::DownloadToFile(sockets, "Temp/index.html", nginx.Url("/ordner"), "wb", 150000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/index.html"), "<p>Ordner</p>");
  EXPECT_EQ(net::DownloadToFile(sockets, "Temp/fehlt.xml", nginx.Url("/fehlt.xml"), "wb", 25000), 404);
  // A 404 must not leave its error page behind as if it were the file.
  EXPECT_FALSE(testsupport::Exists("Temp/fehlt.xml"));

  // Five downloads give six lines, because the redirected folder logs its 301 and then the 200
  // that followed.
  EXPECT_EQ(LogStatuses(), (std::vector<std::string>{"200", "304", "200", "301", "200", "404"}));
}

}  // namespace
