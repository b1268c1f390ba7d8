// What makes the client polite to servers: compressed bodies, entity tags and a server's wish
// to be left alone for a while.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "compressed_bodies.h"
#include "current_folder.h"
#include "loopback_server.h"
#include "net/core/download.h"
#include "net/core/http_client.h"
#include "net/core/http_date.h"
#include "test_sockets.h"

namespace {

using testsupport::Always;
using testsupport::Compress;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::TestSockets;
using testsupport::Wrapper;

// Builds a feed of repetitive items that packs well. Feed(500) is 19420 bytes, far above the
// 5000-byte limit used in one row below.
std::string Feed(int items) {
  std::string feed = "<rss><channel>";
  for (int i = 0; i < items; ++i) feed += "<item><title>Meldung " + std::to_string(i) + "</title></item>";
  return feed + "</channel></rss>";
}

// Content-Length counts the body as sent, so for a packed body it is the packed size. Each line in
// fields must bring its own "\r\n", and empty fields are fine.
std::string Answer(const std::string& fields, const std::string& body) {
  return "HTTP/1.1 200 OK\r\n" + fields + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Splits the body into HTTP chunks, each led by its size in hex: 250 bytes in pieces of 100 give
// the sizes 64, 64 and 32. The piece must be above 0, or the loop would not advance. An empty body
// gives just the closing zero chunk.
std::string Chunked(const std::string& body, std::size_t piece) {
  std::string out;
  for (std::size_t at = 0; at < body.size(); at += piece) {
    const std::string part = body.substr(at, piece);
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    out += size + part + "\r\n";
  }
  return out + "0\r\n\r\n";
}

// Each row sends one canned answer and checks status, body and failure note. The rows cover the
// accepted codings, the ways a body can be framed, the limit under both policies, and damaged or
// unknown codings.
TEST(HttpClient, CompressedBodiesTable) {
  const std::string plain = Feed(500);
  const std::string gzip = Compress(plain, Wrapper::kGzip);
  // 32 MiB of spaces pack into a tiny part of that size. A client that checked only the received
  // bytes would let them through.
  const std::string bomb = Compress(std::string(32 * 1024 * 1024, ' '), Wrapper::kGzip, 9);
  const struct {
    const char* what;
    std::string response;
    net::OverLimit overLimit;
    // Applies to the unpacked bytes. With 0 nothing is cut: those rows expect all 19420 bytes
    // back.
    int limit;
    // 0 stands for a failed fetch even though the server said 200; the reason is then in the note.
    int status;
    std::string body;  // "" with status 0
    std::string note;
  } rows[] = {
      {"gzip", Answer("Content-Encoding: gzip\r\n", gzip), net::OverLimit::kKeepCut, 0, 200, plain, ""},
      {"deflate (zlib form)", Answer("Content-Encoding: deflate\r\n", Compress(plain, Wrapper::kZlib)),
       net::OverLimit::kKeepCut, 0, 200, plain, ""},
      {"deflate (bare)", Answer("Content-Encoding: deflate\r\n", Compress(plain, Wrapper::kRaw)),
       net::OverLimit::kKeepCut, 0, 200, plain, ""},
      {"gzip, chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Encoding: gzip\r\n\r\n" + Chunked(gzip, 100),
       net::OverLimit::kKeepCut, 0, 200, plain, ""},
      {"gzip until the server closes", "HTTP/1.0 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gzip,
       net::OverLimit::kKeepCut, 0, 200, plain, ""},
      {"a compressed body under the limit that unpacks beyond it, refused",
       Answer("Content-Encoding: gzip\r\n", gzip), net::OverLimit::kRefuse, 5000, 0, "", "Zu groß (über 5000 Bytes)"},
      {"a bomb refused by its decoded size", Answer("Content-Encoding: gzip\r\n", bomb), net::OverLimit::kRefuse,
       75000, 0, "", "Zu groß (über 75000 Bytes)"},
      {"a bomb for a news copy is cut at the limit", Answer("Content-Encoding: gzip\r\n", bomb),
       net::OverLimit::kKeepCut, 75000, 200, std::string(75000, ' '), ""},
      {"claimed gzip but plain", Answer("Content-Encoding: gzip\r\n", plain), net::OverLimit::kKeepCut, 0, 0, "",
       "Fehlerhafte Komprimierung"},
      {"gzip cut short", Answer("Content-Encoding: gzip\r\n", gzip.substr(0, gzip.size() / 2)),
       net::OverLimit::kKeepCut, 0, 0, "", "Komprimierte Daten unvollständig"},
      {"a coding never asked for", Answer("Content-Encoding: br\r\n", "xyz"), net::OverLimit::kKeepCut, 0, 0, "",
       "Unbekannte Inhaltskodierung"},
  };
  for (const auto& r : rows) {
    // A fresh server and client for each row, so that no request count, policy or note carries
    // over.
    LoopbackServer server(Always({r.response}));
    net::HttpClient client(TestSockets());
    client.SetOverLimit(r.overLimit);
    EXPECT_EQ(client.Fetch(server.Url("/f"), "", r.limit, "wb"), r.status) << r.what;
    if (r.status == 200) {
      // The sizes are compared first because they print as two numbers. The bytes go through
      // EXPECT_TRUE, which keeps a mismatch from dumping up to 75000 characters.
      EXPECT_EQ(client.Body().size(), r.body.size()) << r.what;
      EXPECT_TRUE(client.Body() == r.body) << r.what;
    }
    // Checked for successful rows too, where the note must be empty, also for a body cut at the
    // limit.
    EXPECT_EQ(client.FailureNote(), r.note) << r.what;
    // One request for each row: a body that cannot be unpacked is not asked for again. The
    // assertion also guards the index in the next line.
    ASSERT_EQ(server.Requests().size(), 1u) << r.what;
    // Only these two codings are offered, which is why the "br" row counts as a coding never asked
    // for.
    EXPECT_NE(server.Requests()[0].find("\r\nAccept-Encoding: gzip, deflate\r\n"), std::string::npos) << r.what;
  }
}

// Unpacking has to come before the line end conversion of mode "w". The other way round, bytes of
// the packed data would be changed and the body could not be unpacked.
TEST(DownloadToFile, GzipCopyIsStoredDecodedInTextMode) {
  testsupport::CurrentFolderScope folder;
  LoopbackServer server(Always({Answer("Content-Encoding: gzip\r\n", Compress("a\nb\n", Wrapper::kGzip))}));
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/g.ini", server.Url("/g.ini"), "w", 30000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/g.ini"), "a\r\nb\r\n");
}

TEST(DownloadToFile, BrokenCompressionKeepsTheOldCopy) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/feed.xml", "alt");
  // The header claims gzip but the body is plain text, so unpacking fails after a proper 200.
  LoopbackServer server(Always({Answer("Content-Encoding: gzip\r\n", "<rss>not packed</rss>")}));
  net::DownloadReport report;
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000, nullptr,
                                net::OverLimit::kKeepCut, &report),
            0);
  EXPECT_EQ(report.note, "Fehlerhafte Komprimierung");
  // The old copy survives, so the target must not be emptied or overwritten before the body has
  // proved good.
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt");
}

// Takes one file through three downloads: a first copy with its tag, an unchanged one, and a
// changed one whose new tag replaces the stored one.
TEST(DownloadToFile, EntityTagRoundTrip) {
  testsupport::CurrentFolderScope folder;
  // The first request gets version 1 with its tag. Later ones get 304 if they send exactly that
  // tag, and version 2 if they send another or none.
  LoopbackServer server([](const std::string& request, int index) {
    if (index == 0) return Reply{Answer("ETag: \"v1-abc\"\r\n", "<rss>eins</rss>")};
    if (request.find("\r\nIf-None-Match: \"v1-abc\"\r\n") != std::string::npos)
      return Reply{"HTTP/1.1 304 Not Modified\r\nETag: \"v1-abc\"\r\n\r\n"};
    return Reply{Answer("ETag: W/\"v2\"\r\n", "<rss>zwei</rss>")};
  });
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000), 200);
  // The tag is stored with its quotes, just as it has to go back in If-None-Match.
  EXPECT_EQ(net::LoadEntityTag("Temp/feed.xml"), "\"v1-abc\"");
  EXPECT_EQ(server.Requests()[0].find("If-None-Match"), std::string::npos) << "nothing to match yet";
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000), 304);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "<rss>eins</rss>");
  ASSERT_EQ(server.Requests().size(), 2u);
  // The first answer had no Last-Modified field, and still a date is sent along with the tag.
  EXPECT_NE(server.Requests()[1].find("\r\nIf-Modified-Since: "), std::string::npos) << "the date goes with it";
  // A changed copy brings its new tag; one without a tag removes the old one.
  net::SetFileTimeFromHttpDate("Temp/feed.xml", {2026, 1, 1, 0, 0, 0});
  // Replacing the stored tag by one the server does not know makes it answer with version 2
  // instead of 304.
  testsupport::WriteFile(net::EntityTagPath("Temp/feed.xml"), "\"alt\"");
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000), 200);
  EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "<rss>zwei</rss>");
  // The W/ mark of a weak tag is part of what is stored, so it is sent back unchanged.
  EXPECT_EQ(net::LoadEntityTag("Temp/feed.xml"), "W/\"v2\"");
}

// The line break inside the stored tag would end the header and start a second one, X-Evil. The
// tag is dropped as a whole, not shortened to its first part, and the request still goes out
// without it.
TEST(DownloadToFile, AStoredTagThatCouldBreakTheRequestIsNotSent) {
  testsupport::CurrentFolderScope folder;
  testsupport::WriteFile("Temp/feed.xml", "alt");
  testsupport::WriteFile(net::EntityTagPath("Temp/feed.xml"), "\"x\"\r\nX-Evil: 1");
  LoopbackServer server(Always({"HTTP/1.0 304 Not Modified\r\n\r\n"}));
  EXPECT_EQ(net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000), 304);
  EXPECT_EQ(server.Requests()[0].find("If-None-Match"), std::string::npos);
  EXPECT_EQ(server.Requests()[0].find("X-Evil"), std::string::npos);
}

// The wait is reported in seconds for both forms of the header, and only with status 503 or 429.
// -1 means that no wait was asked for.
TEST(DownloadToFile, RetryAfterInSecondsAndAsADate) {
  testsupport::CurrentFolderScope folder;
  // A date two hours ahead of this machine's clock.
  int weekday = 0;
  const net::CalendarTime later = net::CalendarFromSeconds(static_cast<std::int64_t>(std::time(nullptr)) + 7200, &weekday);
  const struct {
    const char* what;
    std::string response;
    // A range, because the date form is turned back into seconds a little later than it was made:
    // 7200 may have shrunk, and up to 60 seconds are allowed for a slow run.
    long long low, high;
  } rows[] = {
      {"503 with seconds", "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 120\r\n\r\n", 120, 120},
      {"429 with a date", "HTTP/1.1 429 Too Many Requests\r\nRetry-After: " + net::FormatHttpDate(later, weekday) + "\r\n\r\n",
       7200 - 60, 7200},
      {"503 without a wait", "HTTP/1.1 503 Service Unavailable\r\n\r\n", -1, -1},
      {"a wait with another status is not heeded", "HTTP/1.1 500 Oops\r\nRetry-After: 120\r\n\r\n", -1, -1},
  };
  for (const auto& r : rows) {
    // Written anew for each row, so that the last check shows that this very answer left the copy
    // alone.
    testsupport::WriteFile("Temp/feed.xml", "alt");
    LoopbackServer server(Always({r.response}));
    net::DownloadReport report;
    // The returned status is not looked at here; the rows are about the report and the untouched
    // copy.
    net::DownloadToFile(TestSockets(), "Temp/feed.xml", server.Url("/f"), "wb", 25000, nullptr,
                        net::OverLimit::kKeepCut, &report);
    EXPECT_GE(report.retryAfter, r.low) << r.what;
    EXPECT_LE(report.retryAfter, r.high) << r.what;
    EXPECT_EQ(testsupport::ReadFile("Temp/feed.xml"), "alt") << r.what;
  }
}

}  // namespace

namespace {

TEST(FetchPage, FollowsRedirectsAndTellsWhereTheAnswerCameFrom) {
  testsupport::LoopbackServer server([](const std::string& request, int) {
    // Position 0 makes rfind a plain prefix test, and the blank after the path keeps "/site" from
    // matching a longer path. The Location has no host, so the client must complete it from the
    // address it asked.
    if (request.rfind("GET /site ", 0) == 0) return Reply{"HTTP/1.1 301 Moved\r\nLocation: /blog/\r\n\r\n"};
    if (request.rfind("GET /blog/ ", 0) == 0)
      return Reply{Answer("Content-Type: text/html; charset=utf-8\r\n", "<html>Blog</html>")};
    if (request.rfind("GET /loop ", 0) == 0) return Reply{"HTTP/1.1 302 Found\r\nLocation: /loop\r\n\r\n"};
    return Reply{"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/nowhere\r\n\r\n"};
  });
  const net::PageAnswer page = net::FetchPage(TestSockets(), server.Url("/site"), 75000);
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, "<html>Blog</html>");
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  // The address of the last answer, not the one asked for; relative links in the page have to be
  // resolved against it.
  EXPECT_EQ(page.url, server.Url("/blog/"));
  // The server has already counted the two requests of the first page, so the loop is measured as
  // a difference.
  const std::size_t before = server.Requests().size();
  const net::PageAnswer loop = net::FetchPage(TestSockets(), server.Url("/loop"), 75000);
  // When the redirects run out, the last 302 itself is the result, not a 0 for failure.
  EXPECT_EQ(loop.status, 302);
  // The first request and two followed redirects.
  EXPECT_EQ(server.Requests().size() - before, 3u) << "three requests at most";
}

// Status and address stay those of the https answer: the redirect is handed back as the result and
// not followed down to http.
TEST(FetchPage, NeverFromHttpsToHttp) {
  testsupport::TlsLessSockets sockets;
  testsupport::LoopbackServer server([&](const std::string& request, int) {
    if (request.rfind("GET /secure ", 0) == 0) return Reply{"HTTP/1.1 301 Moved\r\nLocation: http://127.0.0.1/plain\r\n\r\n"};
    return Reply{Answer("", "plain")};
  });
  // An https address for the plain loopback server. It can be answered because the sockets above
  // hand out ordinary TCP where TLS is asked for.
  const std::string secure = "https://127.0.0.1:" + std::to_string(server.Port()) + "/secure";
  const net::PageAnswer page = net::FetchPage(sockets, secure, 75000);
  EXPECT_EQ(page.status, 301);
  EXPECT_EQ(page.url, secure);
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
