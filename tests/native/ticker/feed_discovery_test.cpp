/*
 * Checks how feeds are found from a web page's address. FindFeedLinks gets a page, its
 * Content-Type and its address, and returns the feeds that the page's link elements name, with
 * absolute addresses and, in these tests, titles in Windows-1252. ProbeAddress also tells whether
 * the body is itself a feed; its test fetches pages from a loopback server and passes on body,
 * header and address as a real request gives them.
 */
#include "ticker/core/feed_discovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/core/http_client.h"
#include "../net/loopback_server.h"
#include "../net/test_sockets.h"

namespace {

using ticker::FeedKind;
using ticker::FeedLink;

// Names no charset, so pages built with it leave the encoding of their titles to the Content-Type
// or to the reader's own choice.
std::string Page(const std::string& head) { return "<!DOCTYPE html><html><head>" + head + "</head><body>x</body></html>"; }

// Folds the list into one string, so a single comparison covers number, order, address and title.
// A link without a title leaves nothing between the bar and the semicolon.
std::string Addresses(const std::vector<FeedLink>& links) {
  std::string out;
  for (const FeedLink& link : links) out += link.address + "|" + link.title + ";";
  return out;
}

TEST(FindFeedLinks, PagesTable) {
  // The page lies in a subdirectory on purpose: atom.xml must resolve below /blog/, /rss against
  // the root of the host, and an address starting with two slashes takes over only the scheme.
  const std::string base = "http://site.example/blog/index.html";
  // A link counts when rel contains the word alternate and type names a feed format, both in any
  // letter case and with parameters after the type ignored. Repeats are recognised after
  // resolving, so /f and its absolute form make one entry. Addresses with the schemes javascript,
  // data or ftp are left out, even with a blank in front. A base element replaces the page's own
  // address for resolving.
  const struct {
    const char* what;
    std::string page;
    // Written as Addresses() joins the links; an empty string means that no feed may be found.
    std::string found;
  } rows[] = {
      {"absolute RSS", Page("<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Alle Beiträge\" "
                            "href=\"http://site.example/feed.xml\">"),
       "http://site.example/feed.xml|Alle Beitr\xE4ge;"},
      {"relative, resolved against the page", Page("<link rel=alternate type=application/atom+xml href=atom.xml>"),
       "http://site.example/blog/atom.xml|;"},
      {"root-relative and scheme-relative",
       Page("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/rss\"/>"
            "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"//cdn.example/a\"/>"),
       "http://site.example/rss|;http://cdn.example/a|;"},
      {"javascript and data addresses are ignored",
       Page("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"javascript:alert(1)\">"
            "<link rel=\"alternate\" type=\"application/rss+xml\" href=\" JavaScript:x\">"
            "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"data:text/xml,<rss/>\">"
            "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"ftp://site.example/f\">"),
       ""},
      {"no alternate links", Page("<link rel=\"stylesheet\" href=\"s.css\"><link rel=\"icon\" href=\"i.png\">"), ""},
      {"other alternates are no feeds",
       Page("<link rel=\"alternate\" hreflang=\"en\" href=\"/en/\">"
            "<link rel=\"alternate\" type=\"application/json\" href=\"/wp-json/x\">"
            "<link rel=\"alternate\" type=\"text/xml+oembed\" href=\"/oembed\">"),
       ""},
      {"names in any letter case, type with parameters, rel with more words",
       Page("<LINK REL=\"Alternate Home\" TYPE=\"Application/RSS+XML; charset=utf-8\" HREF=\"r.xml\" TITLE=\"R\">"),
       "http://site.example/blog/r.xml|R;"},
      {"references in attributes", Page("<link rel=\"alternate\" type=\"application/rss+xml\" "
                                        "href=\"/f?a=1&amp;b=2\" title=\"Tom &amp; Jerry\">"),
       "http://site.example/f?a=1&b=2|Tom & Jerry;"},
      {"the same feed twice is offered once",
       Page("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/f\">"
            "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"http://site.example/f\">"),
       "http://site.example/f|;"},
      {"commented out, in a script or a style",
       Page("<!-- <link rel=\"alternate\" type=\"application/rss+xml\" href=\"/old\"> -->"
            "<script>var s='<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/js\">';</script>"
            "<style>/* <link rel=\"alternate\" type=\"application/rss+xml\" href=\"/css\"> */</style>"
            "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/real\">"),
       "http://site.example/real|;"},
      {"base element", Page("<base href=\"https://other.example/x/\"><link rel=\"alternate\" "
                            "type=\"application/atom+xml\" href=\"feed\">"),
       "https://other.example/x/feed|;"},
      {"JSON Feed", Page("<link rel=\"alternate\" type=\"application/feed+json\" href=\"/feed.json\" title=\"J\">"),
       "http://site.example/feed.json|J;"},
      {"blanks inside an address are escaped",
       Page("<link rel=\"alternate\" type=\"application/rss+xml\" href=\" /mein feed.xml \">"),
       "http://site.example/mein%20feed.xml|;"},
      {"a link without href", Page("<link rel=\"alternate\" type=\"application/rss+xml\">"), ""},
  };
  for (const auto& r : rows) EXPECT_EQ(Addresses(ticker::FindFeedLinks(r.page, "", base)), r.found) << r.what;
}

TEST(FindFeedLinks, TitlesInThePagesCharset) {
  // The last letter is written as \x65 because a plain e after \xDF would be read as part of that
  // escape.
  const std::string link = "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/f\" title=\"Gr\xFC\xDF\x65\">";
  // Here the page itself names the charset in a meta element; in the next check only the
  // Content-Type does.
  EXPECT_EQ(ticker::FindFeedLinks("<meta charset=\"windows-1252\">" + link, "", "http://s/")[0].title, "Gr\xFC\xDF" "e");
  EXPECT_EQ(ticker::FindFeedLinks(link, "text/html; charset=iso-8859-1", "http://s/")[0].title, "Gr\xFC\xDF" "e");
  // Nothing names a charset this time. The two bytes C3 A4 are taken as UTF-8 and come out as the
  // single byte E4.
  EXPECT_EQ(ticker::FindFeedLinks("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/f\" title=\"\xC3\xA4\">",
                                  "", "http://s/")[0].title,
            "\xE4");
}

// The attribute values stand without quotes here, so each one must end at a blank or at the
// closing bracket.
TEST(FindFeedLinks, KindsFollowTheTypes) {
  const auto links = ticker::FindFeedLinks(Page("<link rel=alternate type=application/rss+xml href=/a>"
                                                "<link rel=alternate type=application/atom+xml href=/b>"
                                                "<link rel=alternate type=application/rdf+xml href=/c>"),
                                           "", "http://s/");
  // Stops the test when a link is missing, since the lines below index the list.
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0].kind, FeedKind::kRss);
  EXPECT_EQ(links[1].kind, FeedKind::kAtom);
  // RDF has no kind of its own and counts as RSS.
  EXPECT_EQ(links[2].kind, FeedKind::kRss);
}

TEST(FindFeedLinks, AHostilePageGivesABoundedList) {
  std::string page;
  // The number makes each address different, so the list can only be shortened by the limit and
  // not by the removal of repeats.
  for (int i = 0; i < 1000; ++i)
    page += "<link rel=alternate type=application/rss+xml href=/f" + std::to_string(i) + ">";
  EXPECT_EQ(ticker::FindFeedLinks(page, "", "http://s/").size(), ticker::kMaxFeedLinks);
}

// A site on the loopback server: its page, fetched as "Hinzu" fetches it, names its feeds.
TEST(ProbeAddress, PagesWithOneTwoAndNoFeedsFromALoopbackServer) {
  // Declared before the server, whose handler refers to it, so that it is destroyed after the
  // server.
  const std::string feed = "<rss><channel><item><title>Eins</title><link>http://a/</link></item></channel></rss>";
  testsupport::LoopbackServer server([&](const std::string& request, int) {
    std::string body;
    // rfind with position 0 tests for a prefix. The blank after the path belongs to it, so that a
    // longer path beginning with /one does not match.
    if (request.rfind("GET /one ", 0) == 0)
      body = Page("<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Blog\" href=\"feed.xml\">"
                  "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"javascript:void(0)\">");
    else if (request.rfind("GET /two ", 0) == 0)
      body = Page("<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Beiträge\" href=\"/feed.xml\">"
                  "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"Kommentare\" "
                  "href=\"http://127.0.0.1/comments.atom\">");
    else if (request.rfind("GET /feed.xml ", 0) == 0)
      body = feed;
    else
      body = Page("<title>Nichts</title>");
    // The feed goes out as text/html as well, so ProbeAddress has to recognise it by its body.
    return testsupport::Reply{"HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + body};
  });
  // Fetches with a client of its own each time, so no header or body is left over from an earlier
  // path. The address that was fetched is also the base for relative links.
  auto probe = [&](const std::string& path) {
    net::HttpClient client(testsupport::TestSockets());
    const std::string url = server.Url(path);
    // EXPECT instead of ASSERT, because ASSERT returns without a value and the lambda has to
    // return a probe.
    EXPECT_EQ(client.Fetch(url, "", 75000, "wb"), 200) << path;
    std::string type;
    client.GetHeader("Content-Type", type);
    return ticker::ProbeAddress(client.Body(), type, url);
  };
  const ticker::AddressProbe one = probe("/one");
  EXPECT_FALSE(one.isFeed);
  // feed.xml is resolved against the address of /one, and the javascript link beside it is gone.
  EXPECT_EQ(Addresses(one.links), server.Url("/feed.xml") + "|Blog;");
  const ticker::AddressProbe two = probe("/two");
  // The second address was absolute and is kept as the page wrote it, while /feed.xml takes on the
  // server's address.
  EXPECT_EQ(Addresses(two.links), server.Url("/feed.xml") + "|Beitr\xE4ge;http://127.0.0.1/comments.atom|Kommentare;");
  // No branch of the handler knows this path, so it gets the page without link elements.
  const ticker::AddressProbe none = probe("/none");
  EXPECT_FALSE(none.isFeed);
  EXPECT_TRUE(none.links.empty());
  const ticker::AddressProbe direct = probe("/feed.xml");
  EXPECT_TRUE(direct.isFeed);
  // The link inside the feed's item leads to an article and is not offered as a feed.
  EXPECT_TRUE(direct.links.empty());
}

}  // namespace
