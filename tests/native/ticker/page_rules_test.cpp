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
  EXPECT_FALSE(ticker::InsertAtTop(list, ""));
  EXPECT_TRUE(ticker::InsertAtTop(list, "http://c.example/"));
  EXPECT_EQ(list, (List{"http://c.example/", "http://a.example/long.ini"}));
  EXPECT_EQ(ticker::FirstBeginningWith(list, "HTTP://A"), 1);
  EXPECT_EQ(ticker::FirstBeginningWith(list, "x"), -1);
}

TEST(PageRules, Countdown) {
  EXPECT_EQ(ticker::CountdownText(3 * 3600), "03:00:00");
  EXPECT_EQ(ticker::CountdownText(3 * 3600 - 61), "02:58:59");
  EXPECT_EQ(ticker::CountdownText(61 * 3600), "01:00:00");  // hours modulo 60 too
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

TEST(PageRules, LinkActions) {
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
  EXPECT_EQ(ticker::RecommendAddress("https://m.example/", "N", "http://x/"),
            "https://m.example/?seite=Kontakt&E-Mail=Optional&Betreff=Neue Nachrichtenquelle melden&title2=Newsquelle&"
            "Ihre Frage=Name%3AN%0AUrl%3Ahttp%3A//x/%0ARubrik%3Ahttp%3A//x/%0AInfo%3A%0A......%0A......%0A......%0A");
}

}  // namespace
