// Replacing the old copy of a download under Windows' file locks: a file that another program
// holds open without delete sharing cannot be replaced.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "native/net/current_folder.h"
#include "native/net/loopback_server.h"
#include "framework/handles.h"
#include "net/http.h"

namespace {

// Runs the same download twice, first with the old copy locked and then with it free. The server
// answers 200 with the new content each time, so any difference comes from the client's side.
TEST(DownloadReplace, LockedOldFileKeepsItsDateAndTheNextRequestAsksAgain) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp\\bild.png", "alt");
  // A known old date, so that the first request's If-Modified-Since header can be checked exactly.
  ASSERT_TRUE(net::SetFileTimeFromHttpDate("Temp\\bild.png", {2026, 1, 2, 3, 4, 5}));
  testsupport::LoopbackServer server(testsupport::Always(
      {"HTTP/1.0 200 OK\r\nLast-Modified: Wed, 16 Dec 2026 12:00:00 GMT\r\nContent-Length: 3\r\n\r\nneu"}));
  const std::string url = server.Url("/bild.png");
  {
    // Leaving out FILE_SHARE_DELETE is what blocks the replacement. Reading stays allowed, and the
    // inner block releases the lock before the second download.
    fw::Handle lock(::CreateFileA("Temp\\bild.png", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    net::DownloadReport report;
    // The status is still 200, because the transfer itself worked; only the report tells that the
    // new copy was not put in place.
    EXPECT_EQ(net::DownloadToFile("Temp\\bild.png", url, "wb", 150000, nullptr, net::OverLimit::kRefuse, &report),
              200);
    EXPECT_FALSE(report.inPlace);
    EXPECT_FALSE(report.note.empty());
  }
  EXPECT_EQ(testsupport::ReadFile("Temp\\bild.png"), "alt");
  EXPECT_EQ(testsupport::ReadFile("Temp\\bild.png.tmp"), "neu");
  std::string since;
  ASSERT_TRUE(net::FileTimeToHttpDate("Temp\\bild.png", since));
  // The old content must keep its old date. With the server's newer date on it, a later
  // conditional request could be answered as not modified.
  EXPECT_EQ(since, "Fri, 02 Jan 2026 03:04:05 GMT");
  const std::string log = testsupport::ReadFile("Temp/Glimmerfall.fcel");
  EXPECT_NE(log.find("\t200\tTemp\\bild.png\t" + url + "\tNeue Kopie nicht eingesetzt\t\r\n"), std::string::npos)
      << log;

  // The stale copy must not be taken for current: the next request asks without a date.
  net::DownloadReport report;
  EXPECT_EQ(net::DownloadToFile("Temp\\bild.png", url, "wb", 150000, nullptr, net::OverLimit::kRefuse, &report), 200);
  EXPECT_TRUE(report.inPlace);
  EXPECT_EQ(testsupport::ReadFile("Temp\\bild.png"), "neu");
  EXPECT_FALSE(testsupport::Exists("Temp\\bild.png.tmp"));
  ASSERT_TRUE(net::FileTimeToHttpDate("Temp\\bild.png", since));
  EXPECT_EQ(since, "Wed, 16 Dec 2026 12:00:00 GMT");
  const std::vector<std::string> requests = server.Requests();
  // Exactly two: the failed replacement did not trigger a further request by itself.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("If-Modified-Since: Fri, 02 Jan 2026 03:04:05 GMT"), std::string::npos);
  // The old file still had its January date when this request was made, so the missing header
  // shows that the date alone does not decide whether one is sent.
  EXPECT_EQ(requests[1].find("If-Modified-Since"), std::string::npos);
}

}  // namespace
