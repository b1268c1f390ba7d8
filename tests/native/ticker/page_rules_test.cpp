/*
 * Checks the rules behind the ticker's pages as plain functions of their arguments: which
 * addresses, source names and feeds are accepted, how the address list is put together, how the
 * countdown reads, and how action links are taken apart and built. Most tests run a table of
 * inputs and name the failing row in the message. The address list tests go together, since the
 * prefix rule shown for InsertAtTop also explains which history entries AddressList leaves out.
 */
#include "ticker/core/page_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

TEST(PageRules, AddressListFromStoredAddressAndHistory) {
  EXPECT_EQ(ticker::AddressList("http://a.example/gfl.ini", {"#DEFAULT", "http://b.example/x.ini", "http://a"}),
            (List{"http://b.example/x.ini", "http://a.example/gfl.ini", "#nur eigene", "#default", "http://www."}));
  EXPECT_EQ(ticker::AddressList("", {}), (List{"#nur eigene", "#default", "http://www."}));
}

TEST(PageRules, InsertAtTopOnlyWhatNoEntryBeginsWith) {
  List list{"http://a.example/long.ini"};
  EXPECT_FALSE(ticker::InsertAtTop(list, "HTTP://A.example/"));
  // Every text begins with the empty one, so an empty address counts as present and is refused.
  EXPECT_FALSE(ticker::InsertAtTop(list, ""));
  EXPECT_TRUE(ticker::InsertAtTop(list, "http://c.example/"));
  EXPECT_EQ(list, (List{"http://c.example/", "http://a.example/long.ini"}));
  // The insertion moved the older entry from index 0 to 1; the search ignores case and gives -1
  // when nothing matches.
  EXPECT_EQ(ticker::FirstBeginningWith(list, "HTTP://A"), 1);
  EXPECT_EQ(ticker::FirstBeginningWith(list, "x"), -1);
}

TEST(PageRules, Countdown) {
  EXPECT_EQ(ticker::CountdownText(3 * 3600), "03:00:00");
  // 10800 - 61 = 10739 seconds, which is 2 hours, 58 minutes and 59 seconds.
  EXPECT_EQ(ticker::CountdownText(3 * 3600 - 61), "02:58:59");
  EXPECT_EQ(ticker::CountdownText(61 * 3600), "01:00:00");  // hours modulo 60 too
  // The interval is in hours and the two times in seconds: 600 of the 10800 seconds have passed,
  // so 10200 remain.
  EXPECT_EQ(ticker::RemainingSeconds(3, 1000, 1000 + 600), 3 * 3600 - 600);
}

TEST(PageRules, AddableAddress) {
  const struct {
    const char* address;
    bool addable;
  } cases[] = {{"http://a.example/feed", true}, {"HTTP://A.EXAMPLE", true}, {"https://a.example/rss", true},
               {"http://", false},   {"ftp://a.example/feed", false}, {"file:///C:/x.xml", false},
               {"www.a.example/feed", false}};
  for (const auto& c : cases) EXPECT_EQ(ticker::IsAddableAddress(c.address), c.addable) << c.address;
}

TEST(PageRules, SourceNamesTheLoaderCanUse) {
  // Windows device names are refused in either case and also with an extension, as in "nul.txt",
  // but "CONSOLE" passes because it merely begins with one. Path characters, wildcards, tabs and a
  // dot or blank at the end are refused as well; a byte above ASCII is accepted.
  const struct {
    const char* name;
    bool addable;
  } cases[] = {{"Mein Blatt", true}, {"News-3", true},   {"Caf\xE9 (neu)", true}, {"CON", false},
               {"con", false},       {"nul.txt", false}, {"COM1", false},          {"LPT9", false},
               {"a/b", false},       {"a\\b", false},    {"C:x", false},           {"Punkt.", false},
               {"Blank ", false},    {"", false},        {"..", false},            {"a*b", false},
               {"a\tb", false},      {"CONSOLE", true},       {"COM0", false},         {"lpt0.x", false}};
  for (const auto& c : cases) EXPECT_EQ(ticker::IsAddableSourceName(c.name), c.addable) << c.name;
}

TEST(PageRules, HinzuAcceptsWhatTheFeedReaderReads) {
  // A recognised format is not enough: the item without a title makes its feed count as having no
  // items.
  const struct {
    const char* what;
    const char* body;
    bool feed;
  } cases[] = {
      {"RSS 2.0", "<rss><channel><item><title>Eins</title></item></channel></rss>", true},
      {"Atom", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>Eins</title></entry></feed>", true},
      {"RDF with attributes on its items",
       "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
       "<item rdf:about=\"http://a/1\"><title>Eins</title></item></rdf:RDF>",
       true},
      {"a page with no feed", "<html><body>Keine Nachrichten</body></html>", false},
      {"an item without a title", "<rss><item><link>http://a/</link></item></rss>", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ticker::IsFeedWithItems(c.body, "", "http://a/feed"), c.feed) << c.what;
}

TEST(PageRules, LinkActions) {
  // An action counts as handled when "&aktion=" occurs in exactly this case, even with an empty
  // value. Directly after the colon the ampersand is missing, so the third row is unhandled
  // although its title and url are still read. The action value is lowercased, surrounding quotes
  // go, and + and percent codes are decoded.
  const struct {
    const char* text;
    bool handled;
    const char* action;
    const char* title;
    const char* url;
  } cases[] = {
      {"flurrix:x&aktion=addnews&title=Mein+Blatt&url=http%3A%2F%2Fb.example%2Frss", true, "addnews", "Mein Blatt",
       "http://b.example/rss"},
      {"\"flurrix:x&aktion=TickerIni&url=http://t.example/gfl.ini\"", true, "tickerini", "", "http://t.example/gfl.ini"},
      {"flurrix:aktion=addnews&title=A&url=http://a.example/", false, "", "A", "http://a.example/"},
      {"flurrix:x&Aktion=addnews", false, "", "", ""},
      {"flurrix:x&aktion=", true, "", "", ""},
  };
  for (const auto& c : cases) {
    const ticker::LinkAction action = ticker::ParseLinkAction(c.text);
    EXPECT_EQ(action.handled, c.handled) << c.text;
    EXPECT_EQ(action.action, c.action) << c.text;
    EXPECT_EQ(action.title, c.title) << c.text;
    EXPECT_EQ(action.url, c.url) << c.text;
  }
}

TEST(PageRules, RecommendAddress) {
  // The feed address fills both Url and Rubrik. Its colon becomes %3A and line breaks are %0A,
  // while slashes and the blanks in the parameter names stay as they are.
  EXPECT_EQ(ticker::RecommendAddress("https://m.example/", "N", "http://x/"),
            "https://m.example/?seite=Kontakt&E-Mail=Optional&Betreff=Neue Nachrichtenquelle melden&title2=Newsquelle&"
            "Ihre Frage=Name%3AN%0AUrl%3Ahttp%3A//x/%0ARubrik%3Ahttp%3A//x/%0AInfo%3A%0A......%0A......%0A......%0A");
}

}  // namespace
