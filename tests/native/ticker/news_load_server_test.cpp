// A whole load against the loopback test server: ticker INI, two news sources, a clock part and
// a picture, then a second load within the interval that fetches only the INI (304).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/net/loopback_server.h"
#include "../net/compressed_bodies.h"
#include "../net/test_sockets.h"
#include "loader_fixture.h"
#include "net/core/download.h"
#include "ticker/core/file_names.h"
#include "text/core/text_fields.h"
#include "ticker/core/news_download.h"
#include "ticker/core/news_loader.h"

namespace {

using testsupport::ReadFile;
using ticker::TempPath;

// Returns what stands between the first two spaces of the request: "GET /gfl.ini HTTP/1.0" gives
// "/gfl.ini". The request must have both spaces.
std::string RequestPath(const std::string& request) {
  const std::size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

// The fixed Last-Modified matters: the second load has to send this very text back as
// If-Modified-Since, which the test looks for in the sixth request.
std::string Ok(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nLast-Modified: Thu, 18 Dec 2025 08:00:00 GMT\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Reads status and file name from each log line and leaves the note out, so the waiting times are
// not compared here.
std::vector<std::string> LogStatuses() {
  std::vector<std::string> statuses;
  const std::string log = ReadFile(net::kDownloadLogPath);
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    std::string status;
    text::GetField(status, log.substr(at, end - at), 1, '\t');
    std::string file;
    text::GetField(file, log.substr(at, end - at), 2, '\t');
    statuses.push_back(status + " " + file);
    at = end + 2;
  }
  return statuses;
}

TEST(NewsLoadServer, FullLoadThenOnlyTheIniConditionally) {
  testsupport::CurrentFolderScope folder;
  // Captured by reference and still empty when the server starts, because the port is known only
  // afterwards. It has to be filled before the first load, since the INI body is put together from
  // it at request time.
  std::string base;
  testsupport::LoopbackServer server([&](const std::string& request, int) {
    testsupport::Reply reply;
    const std::string path = RequestPath(request);
    // Any conditional request gets 304, whatever its path. The handler therefore proves nothing
    // about the date sent; the check on the sixth request does that.
    if (request.find("If-Modified-Since:") != std::string::npos) {
      reply.bytes = "HTTP/1.0 304 Not Modified\r\n\r\n";
    } else if (path == "/gfl.ini") {
      reply.bytes = Ok("[Glimmerfall]\n[News-Eins]\nurl=" + base + "/eins.xml\nupdate_interval=30\n[News-Zwei]\nurl=" +
                       base + "/zwei.xml\nupdate_interval=60\n[Desktopuhr]\nupdate_interval=60\nHintergrund=" + base +
                       "/clock/bg.png\n[Bilder]\nupdate_interval=60\nBild1=" + base + "/pics/one.jpg\n");
    } else if (path == "/eins.xml") {
      reply.bytes = Ok(testsupport::Feed("Eins", 3));
    } else if (path == "/zwei.xml") {
      reply.bytes = Ok(testsupport::Feed("Zwei", 2));
    } else if (path == "/clock/bg.png" || path == "/pics/one.jpg") {
      reply.bytes = Ok(std::string(2000, 'p'));
    } else {
      reply.bytes = "HTTP/1.0 404 Not Found\r\n\r\n";
    }
    return reply;
  });
  base = "http://127.0.0.1:" + std::to_string(server.Port());

  testsupport::TestLoaderHost host;
  host.download = [](const std::string& file, const std::string& url, const char* mode, int limit) {
    return net::DownloadToFile(testsupport::TestSockets(), file, url, mode, limit);
  };
  host.logToFile = true;
  host.PutString("Ticker", "Url", base + "/gfl.ini");
  for (const char* key : {"News-Eins", "News-Zwei", "Desktopuhr Hintergrund", "Bilder"}) host.PutInt("Download", key, 1);

  ticker::NewsLoader first(host, 0);
  first.LoadTickerIni();
  first.BuildNews();
  // One request each for the INI, the two feeds, the clock part and the picture.
  EXPECT_EQ(server.Requests().size(), 5u);
  EXPECT_EQ(first.items.Size(), 5u);
  // No known news exist in the fresh folder, so all 3 + 2 items count as new.
  EXPECT_EQ(first.newCount, 5);
  EXPECT_EQ(ReadFile(TempPath("bg.png")), std::string(2000, 'p'));
  // The local path is stored under the entry's own key from the INI, here "Bild1".
  EXPECT_EQ(host.GetString("DownloadPath", "Bild1", ""), TempPath("one.jpg"));
  // The served INI has bare "\n" line ends, so a CRLF in the copy can only come from writing it.
  EXPECT_NE(ReadFile(ticker::kIniCopy).find("\r\n"), std::string::npos) << "the INI copy is written in text mode";

  // Five minutes lie within both intervals, 30 and 60 minutes, so the sources and pictures are not
  // due and the INI is the sixth and last request.
  host.now += 5 * 60;
  ticker::NewsLoader second(host, 0);
  second.LoadTickerIni();
  second.BuildNews();
  ASSERT_EQ(server.Requests().size(), 6u);
  EXPECT_EQ(RequestPath(server.Requests()[5]), "/gfl.ini");
  EXPECT_NE(server.Requests()[5].find("If-Modified-Since: Thu, 18 Dec 2025 08:00:00 GMT"), std::string::npos);
  EXPECT_EQ(second.items.Size(), 5u);
  // The first build has recorded its items as known, so the same items read from the same copies
  // are not new again.
  EXPECT_EQ(second.newCount, 0);

  // Sections in byte order: "Bilder" before "Desktopuhr" before the news.
  const std::string ini = ticker::kIniCopy;
  // Skipped files are logged with 3041 even though the server got no request for them, which is
  // why there are ten entries for six requests.
  EXPECT_EQ(LogStatuses(), (std::vector<std::string>{
                               "200 " + ini, "200 " + TempPath("one.jpg"), "200 " + TempPath("bg.png"),
                               "200 " + TempPath("Eins.txt"), "200 " + TempPath("Zwei.txt"), "304 " + ini,
                               "3041 " + TempPath("one.jpg"), "3041 " + TempPath("bg.png"),
                               "3041 " + TempPath("Eins.txt"), "3041 " + TempPath("Zwei.txt")}));
}

// A whole feed of today's size: 40 items in 300 KB, in ISO-8859-1 named only by the server.
TEST(NewsLoadServer, OwnSourceOfAWholeFeedInTheServersCharset) {
  testsupport::CurrentFolderScope folder;
  // The literal is split because a hex escape takes in all hex digits that follow: "\xDFe" would
  // be read as one escape.
  std::string feed = "<rss version=\"2.0\"><channel><title>Gro\xDF" "e Zeitung</title>";
  for (int i = 1; i <= 40; ++i) {
    // Bytes 0x84 and 0x93 are control codes in strict ISO-8859-1 but quotation marks in
    // Windows-1252. The titles expected below show that the label is read as Windows-1252, as
    // browsers do.
    feed += "<item><title>Meldung " + std::to_string(i) + ": \x84Gl\xFChwein\x93 &amp; Stra\xDF" "en</title><link>/artikel/" +
            std::to_string(i) + "?a=1&amp;b=2</link><description>" + std::string(7400, 'x') + "</description></item>\n";
  }
  feed += "</channel></rss>";
  // The descriptions alone are 40 * 7400 = 296000 bytes; the markup around them lifts the feed
  // above 300000. The check guards the size the test is about.
  ASSERT_GT(feed.size(), 300000u);
  std::string base;
  testsupport::LoopbackServer server([&](const std::string&, int) {
    testsupport::Reply reply;
    reply.bytes = "HTTP/1.0 200 OK\r\nContent-Type: application/rss+xml; charset=ISO-8859-1\r\nContent-Length: " +
                  std::to_string(feed.size()) + "\r\n\r\n" + feed;
    return reply;
  });
  base = "http://127.0.0.1:" + std::to_string(server.Port());

  testsupport::TestLoaderHost host;
  host.download = [](const std::string& file, const std::string& url, const char* mode, int limit) {
    return net::DownloadToFile(testsupport::TestSockets(), file, url, mode, limit);
  };
  // With this address no ticker INI is fetched, so the own source is the one download recorded.
  host.PutString("Ticker", "Url", "#nur eigene");
  host.own = {{"Zeitung", base + "/feed.xml", true}};
  // An own source also needs this flag, besides the true in its entry.
  host.PutInt("Eigene-Newsquellen_Laden", "Zeitung", 1);

  ticker::NewsLoader loader(host, 5);
  loader.LoadTickerIni();
  ASSERT_EQ(host.downloads.size(), 1u);
  // Nothing is stored for the limit, so its default applies. The equal size on the next line shows
  // that the feed was neither cut nor converted on its way to the file.
  EXPECT_EQ(host.downloads[0].bodyLimit, ticker::kNewsBodyLimitSetting.def);
  EXPECT_EQ(ReadFile(TempPath("Zeitung.txt")).size(), feed.size());
  loader.BuildNews();
  // sortedItems keeps the whole feed, while items is cut to the five per source passed to the
  // loader.
  EXPECT_EQ(loader.sortedItems.Size(), 40u);
  ASSERT_EQ(loader.items.Size(), 5u);
  // The first five of the feed, newest first: seen at the same time, the later position first.
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const ticker::NewsItem& item = loader.items[i];
    // Counts backwards: i = 0 expects "Meldung 5" with index 5, i = 4 expects "Meldung 1" with
    // index 1.
    const std::string n = std::to_string(5 - i);
    EXPECT_EQ(item.title, "Meldung " + n + u8": „Glühwein“ & Straßen");
    // The feed holds just "/artikel/5?a=1&amp;b=2". The link is completed from the address of the
    // source, and the reference is decoded.
    EXPECT_EQ(item.link, base + "/artikel/" + n + "?a=1&b=2");
    EXPECT_EQ(item.index, 5 - i);
    EXPECT_EQ(item.source, "Zeitung");
  }
}

TEST(NewsLoadServer, NewsBodyLimitIsASetting) {
  testsupport::CurrentFolderScope folder;
  const struct {
    const char* stored;
    int limit;
  } rows[] = {{nullptr, 2097152}, {"500000", 500000}, {"1000", 25000}, {"999999999", 16777216}};
  for (const auto& row : rows) {
    testsupport::TestLoaderHost host;
    host.PutString("Ticker", "Url", "#nur eigene");
    host.own = {{"Q", "http://q.example/rss", true}};
    host.PutInt("Eigene-Newsquellen_Laden", "Q", 1);
    // The nullptr row stores nothing and so tests the default of 2097152.
    if (row.stored != nullptr) host.PutString(ticker::kNewsBodyLimitSetting.section, ticker::kNewsBodyLimitSetting.key, row.stored);
    ticker::NewsLoader loader(host, 5);
    loader.LoadTickerIni();
    ASSERT_EQ(host.downloads.size(), 1u);
    EXPECT_EQ(host.downloads[0].bodyLimit, row.limit) << (row.stored ? row.stored : "none");
  }
}

}  // namespace

namespace {

// An own source served compressed with an entity tag: the first load stores the decoded copy,
// the next one after the interval asks with the tag and keeps the copy on 304.
TEST(NewsLoadServer, CompressedOwnSourceThenOnlyWhatChanged) {
  testsupport::CurrentFolderScope folder;
  const std::string feed = testsupport::Feed("Blatt", 4);
  const std::string packed = testsupport::Compress(feed, testsupport::Wrapper::kGzip);
  testsupport::LoopbackServer server([&](const std::string& request, int) {
    testsupport::Reply reply;
    // The search includes the line ends on both sides, so the tag must come back whole, with its
    // quotes and nothing added. Otherwise the full body is sent again.
    if (request.find("\r\nIf-None-Match: \"blatt-1\"\r\n") != std::string::npos)
      reply.bytes = "HTTP/1.1 304 Not Modified\r\nETag: \"blatt-1\"\r\n\r\n";
    else
      reply.bytes = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nETag: \"blatt-1\"\r\nContent-Length: " +
                    std::to_string(packed.size()) + "\r\n\r\n" + packed;
    return reply;
  });
  testsupport::TestLoaderHost host;
  host.download = [](const std::string& file, const std::string& url, const char* mode, int limit) {
    return net::DownloadToFile(testsupport::TestSockets(), file, url, mode, limit);
  };
  host.PutString("Ticker", "Url", "#nur eigene");
  host.own = {{"Blatt", server.Url("/blatt.xml"), true}};
  host.PutInt("Eigene-Newsquellen_Laden", "Blatt", 1);

  ticker::NewsLoader first(host, 0);
  first.LoadTickerIni();
  first.BuildNews();
  EXPECT_EQ(ReadFile(TempPath("Blatt.txt")), feed);
  EXPECT_EQ(first.items.Size(), 4u);

  // Own sources have an interval of 15 minutes. After 16 the source is due, so a request is really
  // made and the tag comes into play; within the interval it would be skipped.
  host.now += 16 * 60;
  ticker::NewsLoader second(host, 0);
  second.LoadTickerIni();
  second.BuildNews();
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_NE(server.Requests()[0].find("\r\nAccept-Encoding: gzip, deflate\r\n"), std::string::npos);
  EXPECT_NE(server.Requests()[1].find("\r\nIf-None-Match: \"blatt-1\"\r\n"), std::string::npos);
  // The 304 has no body, so the decoded copy from the first load must still be in place, and the
  // second build reads its four items from it.
  EXPECT_EQ(ReadFile(TempPath("Blatt.txt")), feed);
  EXPECT_EQ(second.items.Size(), 4u);
  EXPECT_EQ(second.newCount, 0);
}

}  // namespace
