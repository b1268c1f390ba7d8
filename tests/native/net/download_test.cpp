/*
 * Runs net::DownloadToFile against a server on the loopback interface and checks the returned
 * status, the files under "Temp" and the lines of the download log. Each case first opens a
 * CurrentFolderScope, because the copies and the log have relative paths, and then starts a server
 * with scripted replies. LogLines() reads the whole log, so a case sees only its own lines as long
 * as its folder is fresh. A download that fails must leave the old copy as it was; redirects,
 * unchanged files, size limits and cancelling are each checked for that or for the new content.
 */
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
    // EXPECT_NE doesn't leave the function, so the rest of the log is taken as the line; `begin`
    // then lies past the end and the loop stops.
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(begin, end - begin);
    // A '0' stands for any digit, the other characters for themselves, including the tab that
    // closes the stamp.
    const std::string shape = "00.00.0000 00:00:00\t";
    // The line must be longer than the 20 characters of the shape, which also keeps line[i] within
    // bounds.
    bool stamped = line.size() > shape.size();
    for (std::size_t i = 0; stamped && i < shape.size(); ++i)
      stamped = shape[i] == '0' ? (line[i] >= '0' && line[i] <= '9') : line[i] == shape[i];
    EXPECT_TRUE(stamped) << line;
    // A line without a proper stamp is kept whole, so the failed comparison shows it.
    lines.push_back(stamped ? line.substr(shape.size()) : line);
    begin = end + 2;
  }
  return lines;
}

// The leading line end makes sure that the name starts a header line.
bool HasSince(const std::string& request) { return request.find("\r\nIf-Modified-Since: ") != std::string::npos; }

TEST(LogDownload, AppendsOneLinePerCall) {
  testsupport::CurrentFolderScope folder;
  net::LogDownload(200, "Temp/a.xml", "http://x/a", "Download");
  net::LogDownload(3041, "Temp/b.xml", "http://x/b", "in 12.5 (30 Min)");
  // Status, file, address and remark each end with a tab, the last one too. The status is written
  // as given, even 3041, which is no HTTP status.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"200\tTemp/a.xml\thttp://x/a\tDownload\t",
                                                  "3041\tTemp/b.xml\thttp://x/b\tin 12.5 (30 Min)\t"}));
}

TEST(LogDownload, WritesNothingWithoutItsFolder) {
  testsupport::CurrentFolderScope folder;
  // With "Temp" gone the log can't be opened; the call must put up with that and not create the
  // log.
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
  // Without an old copy there is no file time to ask with.
  EXPECT_FALSE(HasSince(server.Requests()[0]));
  EXPECT_EQ(LogLines(), std::vector<std::string>{"200\tTemp/feed.xml\t" + server.Url("/feed.xml") + "\tDownload\t"});
}

TEST(DownloadToFile, NotModifiedKeepsTheOldFileAndLogs304) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/feed.xml", "alt");
  // The time of the copy is what the request asks with: hour 7, minute 5 and second 9 appear in
  // the header as 07:05:09 GMT.
  ASSERT_TRUE(net::SetFileTimeFromHttpDate("Temp/feed.xml", {2026, 12, 1, 7, 5, 9}));
  LoopbackServer server(Always({"HTTP/1.0 304 Not Modified\r\n\r\n"}));
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/feed.xml"), "wb", 25000), 304);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt");
  // Holds for an empty temporary file as well as for a missing one, since ReadFile() gives an
  // empty string for both.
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
    // A 304 without a Content-Type says nothing new, so the stored type stays with the old copy.
    LoopbackServer server(Always({"HTTP/1.0 304 Not Modified\r\n\r\n"}));
    EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url(url), "wb", 25000), 304);
  }
  EXPECT_EQ(net::LoadContentType("Temp/feed.xml"), "text/xml; charset=ISO-8859-1");
  {
    // A new body without a type must drop the stored one, or the old charset would be applied to
    // the new content.
    LoopbackServer server(Always({"HTTP/1.0 200 OK\r\n\r\n<rss/>"}));
    EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url(url), "wb", 25000), 200);
  }
  EXPECT_EQ(net::LoadContentType("Temp/feed.xml"), "");
  // The side file itself must be gone, not just read as empty.
  EXPECT_FALSE(testsupport::Exists(net::ContentTypePath("Temp/feed.xml")));
}

TEST(DownloadToFile, RedirectLoopEndsAfterThreeRequests) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/feed.xml", "alt");
  std::string self;
  // The reply needs the server's port, known only once the server runs. The handler therefore
  // holds a reference to `self`, which is filled before the first request and, being declared
  // earlier, outlives the server.
  LoopbackServer server([&self](const std::string&, int) {
    return Reply{"HTTP/1.0 302 Found\r\nLocation: " + self + "\r\n\r\n"};
  });
  self = server.Url("/kreis");
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/start"), "wb", 25000), 302);
  EXPECT_EQ(server.Requests().size(), 3u);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt");
  const std::string start = "302\tTemp/feed.xml\t" + server.Url("/start") + "\tDownload\t";
  const std::string loop = "302\tTemp/feed.xml\t" + self + "\tDownload\t";
  // Three requests give four lines: one for the redirect from /start, one for each of the two from
  // /kreis, and a closing line with the last address and the final status 302.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{start, loop, loop, loop}));
}

TEST(DownloadToFile, RedirectIsFollowedWithTheSameDate) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/bild.png", "alt");
  ASSERT_TRUE(net::SetFileTimeFromHttpDate("Temp/bild.png", {2026, 1, 2, 3, 4, 5}));
  std::string target;
  LoopbackServer server([&target](const std::string&, int index) {
    // Only the first request is redirected; later ones get the new picture.
    if (index == 0) return Reply{"HTTP/1.0 301 Moved Permanently\r\nLocation: " + target + "\r\n\r\n"};
    return Reply{"HTTP/1.0 200 OK\r\nLast-Modified: Wed, 16 Dec 2026 12:00:00 GMT\r\n\r\nneu"};
  });
  target = server.Url("/neu.png");
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/bild.png", server.Url("/alt.png"), "wb", 150000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/bild.png"), "neu");
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The date belongs to the local copy, not to the address, so it must go along to the redirect
  // target.
  for (const std::string& r : requests)
    EXPECT_NE(r.find("\r\nIf-Modified-Since: Fri, 02 Jan 2026 03:04:05 GMT\r\n"), std::string::npos);
  EXPECT_EQ(requests[1].rfind("GET /neu.png HTTP/1.0\r\n", 0), 0u);
  // A redirect that ends well gets no extra closing line: the 200 line closes it, with the address
  // that delivered the file.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"301\tTemp/bild.png\t" + server.Url("/alt.png") + "\tDownload\t",
                                                  "200\tTemp/bild.png\t" + target + "\tDownload\t"}));
  // The copy carries the server's date, so the next request asks with it.
  std::string since;
  ASSERT_TRUE(net::FileTimeToHttpDate("Temp/bild.png", since));
  EXPECT_EQ(since, "Wed, 16 Dec 2026 12:00:00 GMT");
}

TEST(DownloadToFile, RedirectTargetsAreResolvedAgainstTheAddress) {
  struct Row {
    int status;
    std::string location, secondRequest;  // "PORT" stands for the server's port
  };
  // The base is /bilder/alt.png: "/ordner/" replaces the whole path, "neu.png" only its last part,
  // and "../x.png?v=2" climbs out of /bilder and keeps its query. The form with two slashes names
  // a new host and keeps the scheme.
  const Row rows[] = {
      {301, "/ordner/", "GET /ordner/ HTTP/1.0"},
      {302, "neu.png", "GET /bilder/neu.png HTTP/1.0"},
      {307, "../x.png?v=2", "GET /x.png?v=2 HTTP/1.0"},
      {308, "//127.0.0.1:PORT/y", "GET /y HTTP/1.0"},
  };
  for (const Row& r : rows) {
    testsupport::CurrentFolderScope folder;
    std::string location;
    LoopbackServer server([&](const std::string&, int index) {
      if (index > 0) return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nja"};
      return Reply{"HTTP/1.1 " + std::to_string(r.status) + " Weiter\r\nLocation: " + location + "\r\n\r\n"};
    });
    location = r.location;
    const std::size_t port = location.find("PORT");
    // Has to wait for the server, whose port is unknown when the table is built; only the third of
    // the relative forms' successors, the "//" row, contains the mark.
    if (port != std::string::npos) location.replace(port, 4, std::to_string(server.Port()));
    EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/bild.png", server.Url("/bilder/alt.png"), "wb", 150000), 200)
        << r.location;
    EXPECT_EQ(testsupport::ReadFile("Temp/bild.png"), "ja") << r.location;
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u) << r.location;
    EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), r.secondRequest);
  }
}

TEST(DownloadToFile, RedirectToHttpsIsFollowedButNotBack) {
  testsupport::CurrentFolderScope folder;
  std::string secure;
  LoopbackServer server([&secure](const std::string& request, int) {
    // One server plays both sides and tells them apart by the path. The blank after /alt keeps
    // longer paths from matching.
    if (request.rfind("GET /alt ", 0) == 0) return Reply{"HTTP/1.1 301 Moved\r\nLocation: " + secure + "\r\n\r\n"};
    return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nsicher"};
  });
  secure = "https://127.0.0.1:" + std::to_string(server.Port()) + "/neu";
  testsupport::TlsLessSockets sockets;
  EXPECT_EQ(net::DownloadToFile(sockets, "Temp/feed.xml", server.Url("/alt"), "wb", 25000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "sicher");
  // Only the second address may ask for TLS, and with the name of its host.
  EXPECT_EQ(sockets.tlsNames, std::vector<std::string>{"127.0.0.1"});

  // From https back to http: not followed, and the log says why.
  std::remove(net::kDownloadLogPath);
  LoopbackServer back(Always({"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1/offen\r\n\r\n"}));
  const std::string backStart = "https://127.0.0.1:" + std::to_string(back.Port()) + "/s";
  net::DownloadReport report;
  EXPECT_EQ(net::DownloadToFile(sockets, "Temp/feed.xml", backStart, "wb", 25000, nullptr, net::OverLimit::kKeepCut,
                                &report),
            302);
  // The http target must not even be contacted; the caller gets the 302 itself and the copy from
  // the first download stays.
  EXPECT_EQ(back.Requests().size(), 1u);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "sicher");
  EXPECT_FALSE(report.inPlace);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"302\tTemp/feed.xml\t" + backStart + "\tDownload\t",
                                                  "302\tTemp/feed.xml\t" + backStart +
                                                      "\tWeiterleitung von HTTPS auf HTTP abgelehnt\t"}));
}

TEST(DownloadToFile, FailuresLogTheirReason) {
  testsupport::CurrentFolderScope folder;
  std::uint16_t closedPort = 0;
  {
    // Starting a server and ending it at once yields a port on which nobody listens any more.
    LoopbackServer gone(Always({""}));
    closedPort = gone.Port();
  }
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/f";
  // 0 stands for a download that ended without a usable answer; the reason is found only in the
  // log.
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", refused, "wb", 25000), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"0\tTemp/feed.xml\t" + refused + "\tVerbindung abgelehnt\t"});
}

TEST(DownloadToFile, ErrorAnswersKeepTheOldFile) {
  // In turn: an error status, a redirect without a target, a body of 11 bytes where 50 are
  // announced, and two lengths that disagree. The last is refused although its 4 bytes fit the
  // first length.
  const Reply replies[] = {
      {"HTTP/1.0 404 Not Found\r\n\r\nfehlt"},
      {"HTTP/1.0 302 Found\r\n\r\n"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nabgebrochen"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 4\r\nContent-Length: 40\r\n\r\nzwei"},
  };
  // Runs parallel to `replies`, as does `logLines`; a new case needs an entry in all three and a
  // higher loop bound. An answer with an HTTP status returns it, a body that can't be relied on
  // returns 0.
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

TEST(DownloadToFile, PictureCutByItsLimitKeepsTheOldFile) {
  const std::string picture(197000, 'p');
  // The limit must hold whether the length is announced, as in the first reply, or shows only
  // while reading.
  const Reply replies[] = {
      {"HTTP/1.0 200 OK\r\nContent-Length: 197000\r\n\r\n" + picture},
      {"HTTP/1.0 200 OK\r\n\r\n" + picture},
      {"HTTP/1.0 200 OK\r\n\r\n" + picture, true, true},
  };
  for (const Reply& reply : replies) {
    testsupport::CurrentFolderScope folder;
    testsupport::WriteFile("Temp/bild.png", "gut");
    LoopbackServer server(Always(reply));
    net::DownloadReport report;
    // With kRefuse a body over 150000 bytes counts as failed: the status is 0 despite the server's
    // 200, and report.inPlace tells that no new copy took the old one's place.
    EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/bild.png", server.Url("/b.png"), "wb", 150000, nullptr,
                                  net::OverLimit::kRefuse, &report),
              0);
    EXPECT_EQ(testsupport::ReadFile("Temp/bild.png"), "gut");
    EXPECT_FALSE(report.inPlace);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"0\tTemp/bild.png\t" + server.Url("/b.png") +
                                                   "\tZu groß (über 150000 Bytes)\t"});
  }
  // A news copy keeps what arrived.
  testsupport::CurrentFolderScope folder;
  LoopbackServer server(Always(replies[0]));
  net::DownloadReport report;
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 150000, nullptr,
                                net::OverLimit::kKeepCut, &report),
            200);
  EXPECT_TRUE(report.inPlace);
  const std::size_t kept = testsupport::ReadFile("Temp/feed.xml").size();
  // Reading stops some way past the limit, so the size is checked only to lie between 150000 and
  // the full 197000 bytes.
  EXPECT_GT(kept, 150000u);
  EXPECT_LT(kept, picture.size());
}

TEST(DownloadToFile, CancelFromAnotherThreadKeepsTheOldFile) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/feed.xml", "alt");
  LoopbackServer server(Always({"", false}));
  net::FetchCancel cancel;
  std::thread canceller([&] {
    // Waits until the request has reached the server, so the cancel hits a download under way and
    // not one that hasn't begun.
    if (server.WaitForRequests(1, 10000)) cancel.Cancel();
  });
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000, &cancel), 0);
  // Must be reached on every path, since destroying a thread that wasn't joined ends the program;
  // the check above is therefore an EXPECT, which goes on after a failure.
  canceller.join();
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"0\tTemp/feed.xml\t" + server.Url("/f") + "\tAbgebrochen\t"});
}

}  // namespace
