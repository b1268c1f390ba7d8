#include "net/core/download.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "current_folder.h"
#include "loopback_server.h"
#include "net/core/http_date.h"
#include "test_sockets.h"

namespace {

using testsupport::Always;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::TestSockets;

// The log's lines without their time stamps; each stamp must have the "dd.mm.yyyy hh:mm:ss" shape.
std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  const std::string log = testsupport::ReadFile(net::kDownloadLogPath);
  std::size_t begin = 0;
  while (begin < log.size()) {
    std::size_t end = log.find("\r\n", begin);
    EXPECT_NE(end, std::string::npos) << "unterminated line";
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(begin, end - begin);
    const std::string shape = "00.00.0000 00:00:00\t";
    bool stamped = line.size() > shape.size();
    for (std::size_t i = 0; stamped && i < shape.size(); ++i)
      stamped = shape[i] == '0' ? (line[i] >= '0' && line[i] <= '9') : line[i] == shape[i];
    EXPECT_TRUE(stamped) << line;
    lines.push_back(stamped ? line.substr(shape.size()) : line);
    begin = end + 2;
  }
  return lines;
}

bool HasSince(const std::string& request) { return request.find("\r\nIf-Modified-Since: ") != std::string::npos; }

TEST(LogDownload, AppendsOneLinePerCall) {
  testsupport::CurrentFolderScope folder;
  net::LogDownload(200, "Temp/a.xml", "http://x/a", "Download");
  net::LogDownload(3041, "Temp/b.xml", "http://x/b", "in 12.5 (30 Min)");
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"200\tTemp/a.xml\thttp://x/a\tDownload\t",
                                                  "3041\tTemp/b.xml\thttp://x/b\tin 12.5 (30 Min)\t"}));
}

TEST(LogDownload, WritesNothingWithoutItsFolder) {
  testsupport::CurrentFolderScope folder;
  std::filesystem::remove_all("Temp");
  net::LogDownload(200, "a", "b", "c");
  EXPECT_FALSE(testsupport::Exists(net::kDownloadLogPath));
}

TEST(DownloadToFile, NewFileIsFetchedWithoutIfModifiedSince) {
  testsupport::CurrentFolderScope folder;
  LoopbackServer server(Always({"HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nFlocke"}));
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/feed.xml"), "wb", 25000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "Flocke");
  EXPECT_FALSE(testsupport::Exists("Temp/feed.xml.tmp"));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_FALSE(HasSince(server.Requests()[0]));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"200\tTemp/feed.xml\t" + server.Url("/feed.xml") + "\tDownload\t"});
}

TEST(DownloadToFile, NotModifiedKeepsTheOldFileAndLogs304) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/feed.xml", "alt");
  ASSERT_TRUE(net::SetFileTimeFromHttpDate("Temp/feed.xml", {2026, 12, 1, 7, 5, 9}));
  LoopbackServer server(Always({"HTTP/1.0 304 Not Modified\r\n\r\n"}));
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/feed.xml"), "wb", 25000), 304);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt");
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml.tmp"), "");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find("\r\nIf-Modified-Since: Tue, 01 Dec 2026 07:05:09 GMT\r\n"), std::string::npos);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"304\tTemp/feed.xml\t" + server.Url("/feed.xml") + "\tDownload\t"});
}

TEST(DownloadToFile, ContentTypeIsStoredBesideTheCopy) {
  testsupport::CurrentFolderScope folder;
  const std::string url = "/feed.xml";
  {
    LoopbackServer server(Always({"HTTP/1.0 200 OK\r\nContent-Type: text/xml; charset=ISO-8859-1\r\n\r\n<rss/>"}));
    EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url(url), "wb", 25000), 200);
  }
  EXPECT_EQ(net::LoadContentType("Temp/feed.xml"), "text/xml; charset=ISO-8859-1");
  {
    LoopbackServer server(Always({"HTTP/1.0 304 Not Modified\r\n\r\n"}));
    EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url(url), "wb", 25000), 304);
  }
  EXPECT_EQ(net::LoadContentType("Temp/feed.xml"), "text/xml; charset=ISO-8859-1");
  {
    LoopbackServer server(Always({"HTTP/1.0 200 OK\r\n\r\n<rss/>"}));
    EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url(url), "wb", 25000), 200);
  }
  EXPECT_EQ(net::LoadContentType("Temp/feed.xml"), "");
  EXPECT_FALSE(testsupport::Exists(net::ContentTypePath("Temp/feed.xml")));
}

TEST(DownloadToFile, RedirectLoopEndsAfterThreeRequests) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/feed.xml", "alt");
  std::string self;
  LoopbackServer server([&self](const std::string&, int) {
    return Reply{"HTTP/1.0 302 Found\r\nLocation: " + self + "\r\n\r\n"};
  });
  self = server.Url("/kreis");
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/start"), "wb", 25000), 302);
  EXPECT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt");
  const std::string start = "302\tTemp/feed.xml\t" + server.Url("/start") + "\tDownload\t";
  const std::string loop = "302\tTemp/feed.xml\t" + self + "\tDownload\t";
  EXPECT_EQ(LogLines(), (std::vector<std::string>{start, loop, loop, loop}));
}

TEST(DownloadToFile, RedirectIsFollowedWithTheSameDate) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/bild.png", "alt");
  ASSERT_TRUE(net::SetFileTimeFromHttpDate("Temp/bild.png", {2026, 1, 2, 3, 4, 5}));
  std::string target;
  LoopbackServer server([&target](const std::string&, int index) {
    if (index == 0) return Reply{"HTTP/1.0 301 Moved Permanently\r\nLocation: " + target + "\r\n\r\n"};
    return Reply{"HTTP/1.0 200 OK\r\nLast-Modified: Wed, 16 Dec 2026 12:00:00 GMT\r\n\r\nneu"};
  });
  target = server.Url("/neu.png");
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/bild.png", server.Url("/alt.png"), "wb", 150000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/bild.png"), "neu");
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const std::string& r : requests)
    EXPECT_NE(r.find("\r\nIf-Modified-Since: Fri, 02 Jan 2026 03:04:05 GMT\r\n"), std::string::npos);
  EXPECT_EQ(requests[1].rfind("GET /neu.png HTTP/1.0\r\n", 0), 0u);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"301\tTemp/bild.png\t" + server.Url("/alt.png") + "\tDownload\t",
                                                  "200\tTemp/bild.png\t" + target + "\tDownload\t"}));
  // The copy carries the server's date, so the next request asks with it.
  std::string since;
  ASSERT_TRUE(net::FileTimeToHttpDate("Temp/bild.png", since));
  EXPECT_EQ(since, "Wed, 16 Dec 2026 12:00:00 GMT");
}

TEST(DownloadToFile, ErrorAnswersKeepTheOldFile) {
  const Reply replies[] = {
      {"HTTP/1.0 404 Not Found\r\n\r\nfehlt"},
      {"HTTP/1.0 302 Found\r\n\r\n"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nabgebrochen"},
      {"HTTP/1.0 200\r\n\r\nohne Grund"},
  };
  const int statuses[] = {404, 302, 0, 0};
  const std::size_t logLines[] = {1, 2, 1, 1};  // a redirect is logged, then the end
  for (int i = 0; i < 4; ++i) {
    testsupport::CurrentFolderScope folder;
    testsupport::WriteFile("Temp/feed.xml", "alt");
    LoopbackServer server(Always(replies[i]));
    EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000), statuses[i]);
    EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt") << i;
    EXPECT_EQ(server.Requests().size(), 1u) << i;
    EXPECT_EQ(LogLines().size(), logLines[i]) << i;
  }
}

TEST(DownloadToFile, CancelFromAnotherThreadKeepsTheOldFile) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/feed.xml", "alt");
  LoopbackServer server(Always({"", false}));
  net::FetchCancel cancel;
  std::thread canceller([&] {
    if (server.WaitForRequests(1, 10000)) cancel.Cancel();
  });
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000, &cancel), 0);
  canceller.join();
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"0\tTemp/feed.xml\t" + server.Url("/f") + "\tDownload\t"});
}

}  // namespace
