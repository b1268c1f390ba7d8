/*
 * Follows headlines written in many scripts from raw feed bytes to the places where the ticker
 * stores and shows them, and compares the results byte for byte as UTF-8. The first test calls
 * ReadFeed directly; the others go through ExtractItems, which takes a settings section and the
 * list of known items, fills a second list and reports how many are new. That list then goes to
 * FormatKnownNews and back through ParseKnownNews, or to OverviewPage. A parsed list can serve as
 * the known items of the next ExtractItems call, which is how the tests show that a headline stays
 * known from one build to the next.
 */
#include "ticker/core/feed_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/core/charset.h"
#include "ticker/core/extract_items.h"
#include "ticker/core/known_news.h"
#include "ticker/core/overview_page.h"

// Headlines in every script the reader's charsets carry come out as the same UTF-8 text. (A u8
// literal inside a test macro must keep to Windows-1252: the macro also spells it as text.)
namespace {

TEST(HeadlineScripts, FeedsInEveryEncodingComeOutAsUtf8) {
  struct Case {
    const char* what;
    // Raw bytes, not text. The cases built with an explicit length need it for UTF-16: the
    // little-endian feed starts FF FE 3C 00, so a plain C string would end after three bytes. Some
    // literals are cut in two because a hex escape swallows every hex digit after it: "\x22"
    // followed directly by "1.0" would be read as \x221. Whoever edits such a feed must adjust its
    // length as well.
    std::string feed;
    // Expected UTF-8 bytes. Setting a std::string from a u8 literal relies on the literal being
    // plain char; with C++20's char8_t this would no longer compile as it stands.
    std::string title;
  };
  // The feeds' bytes as each charset writes the title.
  const std::vector<Case> cases = {
      {"UTF-8, Greek", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22UTF-8\x22?><rss><channel><item><title>\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xAC \xCE\xA7\xCF\x81\xCE\xB9\xCF\x83\xCF\x84\xCE\xBF\xCF\x8D\xCE\xB3\xCE\xB5\xCE\xBD\xCE\xBD\xCE\xB1</title></item></channel></rss>", 129), u8"Καλά Χριστούγεννα"},
      {"UTF-8, Chinese", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22UTF-8\x22?><rss><channel><item><title>\xE5\x8C\x97\xE4\xBA\xAC\xE4\xB8\x8B\xE9\x9B\xAA\xE4\xBA\x86</title></item></channel></rss>", 111), u8"北京下雪了"},
      {"UTF-8, emoji beyond the BMP", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22UTF-8\x22?><rss><channel><item><title>Schnee \xE2\x98\x83 und \xF0\x9F\x98\x80 heute</title></item></channel></rss>", 121), u8"Schnee ☃ und 😀 heute"},
      {"UTF-16LE with mark, Chinese and emoji", std::string("\xFF\xFE<\x00?\x00x\x00m\x00l\x00 \x00v\x00" "e\x00r\x00s\x00i\x00o\x00n\x00=\x00\x22\x00" "1\x00.\x00" "0\x00\x22\x00 \x00" "e\x00n\x00" "c\x00o\x00" "d\x00i\x00n\x00g\x00=\x00\x22\x00U\x00T\x00" "F\x00-\x00" "1\x00" "6\x00\x22\x00?\x00>\x00<\x00r\x00s\x00s\x00>\x00<\x00" "c\x00h\x00" "a\x00n\x00n\x00" "e\x00l\x00>\x00<\x00i\x00t\x00" "e\x00m\x00>\x00<\x00t\x00i\x00t\x00l\x00" "e\x00>\x00\xB0" "e\xFB\x95 \x00=\xD8\x00\xDE \x00)Y\x14l<\x00/\x00t\x00i\x00t\x00l\x00" "e\x00>\x00<\x00/\x00i\x00t\x00" "e\x00m\x00>\x00<\x00/\x00" "c\x00h\x00" "a\x00n\x00n\x00" "e\x00l\x00>\x00<\x00/\x00r\x00s\x00s\x00>\x00", 212), u8"新闻 😀 天气"},
      {"UTF-16BE with mark, Greek", std::string("\xFE\xFF\x00<\x00?\x00x\x00m\x00l\x00 \x00v\x00" "e\x00r\x00s\x00i\x00o\x00n\x00=\x00\x22\x00" "1\x00.\x00" "0\x00\x22\x00 \x00" "e\x00n\x00" "c\x00o\x00" "d\x00i\x00n\x00g\x00=\x00\x22\x00U\x00T\x00" "F\x00-\x00" "1\x00" "6\x00\x22\x00?\x00>\x00<\x00r\x00s\x00s\x00>\x00<\x00" "c\x00h\x00" "a\x00n\x00n\x00" "e\x00l\x00>\x00<\x00i\x00t\x00" "e\x00m\x00>\x00<\x00t\x00i\x00t\x00l\x00" "e\x00>\x03\x95\x03\xBB\x03\xBB\x03\xAC\x03\xB4\x03\xB1\x00<\x00/\x00t\x00i\x00t\x00l\x00" "e\x00>\x00<\x00/\x00i\x00t\x00" "e\x00m\x00>\x00<\x00/\x00" "c\x00h\x00" "a\x00n\x00n\x00" "e\x00l\x00>\x00<\x00/\x00r\x00s\x00s\x00>", 208), u8"Ελλάδα"},
      {"windows-1251, Cyrillic", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22WINDOWS-1251\x22?><rss><channel><item><title>\xCD\xEE\xE2\xEE\xF1\xF2\xE8 \xE4\xED\xFF</title></item></channel></rss>", 114), u8"Новости дня"},
      {"KOI8-R, Cyrillic", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22KOI8-R\x22?><rss><channel><item><title>\xED\xCF\xD2\xCF\xDA \xD7 \xED\xCF\xD3\xCB\xD7\xC5</title></item></channel></rss>", 111), u8"Мороз в Москве"},
      {"ISO-8859-2, Polish", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22ISO-8859-2\x22?><rss><channel><item><title>Wrzesie\xF1 w \xA3odzi</title></item></channel></rss>", 117), u8"Wrzesień w Łodzi"},
      {"windows-1250, Polish", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22WINDOWS-1250\x22?><rss><channel><item><title>\xAF\xF3\xB3\xE6 i g\xEA\x9C</title></item></channel></rss>", 113), u8"Żółć i gęś"},
      {"ISO-8859-9, Turkish", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22ISO-8859-9\x22?><rss><channel><item><title>\xDDstanbul'da k\xFD\xFE \xF0\xFC\xFEi\xF6\xE7</title></item></channel></rss>", 123), u8"İstanbul'da kış ğüşiöç"},
      {"windows-1257, Baltic", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22WINDOWS-1257\x22?><rss><channel><item><title>R\xEEga un \xD0iauliai</title></item></channel></rss>", 119), u8"Rīga un Šiauliai"},
      {"ISO-8859-15, euro sign", std::string("<?xml version=\x22" "1.0\x22 encoding=\x22ISO-8859-15\x22?><rss><channel><item><title>Preis 5 \xA4, \xBCuvre</title></item></channel></rss>", 118), u8"Preis 5 €, Œuvre"},
      {"JSON Feed, escapes and a surrogate pair",
       R"({"version":"https://jsonfeed.org/version/1.1","items":[{"title":"\u041d\u043e\u0432\u043e\u0441\u0442\u0438 \ud83d\ude00 \u4e2d\u6587"}]})",
       u8"Новости 😀 中文"},
      {"references beyond 1252 in a Windows-1252 feed",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><rss><item><title>Gr\xFC\xDF" "e &#x3BB; &#128512; &#8364;</title></item></rss>",
       u8"Grüße λ 😀 €"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ticker::FeedEntry> entries = ticker::ReadFeed(c.feed, "", "");
    // Must be an ASSERT, since entries[0] below would read past the end of an empty result.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, c.title);
  }
}

ticker::IniSection FeedSection(const char* source) { return {{"quelle", source}, {"url", "https://n.example/"}}; }

// Builds a feed with neither an XML declaration nor a byte order mark, so nothing in it names
// UTF-8 as its encoding. Titles go in unescaped and must not contain & or <. The items share one
// link, which leaves the title to tell them apart.
std::string Rss(const std::vector<std::string>& utf8Titles) {
  std::string feed = "<rss><channel>";
  for (const std::string& title : utf8Titles) feed += "<item><title>" + title + "</title><link>/a</link></item>";
  return feed + "</channel></rss>";
}

// One headline each in Greek, Cyrillic, Chinese, Polish, Turkish and one with an emoji.
const std::vector<std::string> kWorld = {u8"Καλά Χριστούγεννα", u8"Новости дня", u8"北京下雪了",
                                         u8"Wrzesień w Łodzi", u8"İstanbul'da kış", u8"Schnee 😀 heute"};

// Two builds in a row: the first fills the list from an empty known list, the second gets the list
// read back from the file's text. No file is touched; the text stays in memory.
TEST(HeadlineScripts, KnownNewsFileRoundTripsEveryCharacter) {
  ticker::NewsItemList items;
  int newCount = 0;
  // A source name is a setting in Windows-1252.
  ticker::ExtractItems(Rss(kWorld), FeedSection("Gr\xFC\xDF" "e"), ticker::NewsItemList(), items, newCount, 1766044800);
  ASSERT_EQ(items.Size(), kWorld.size());
  const std::string file = ticker::FormatKnownNews(items);
  // The three bytes are the UTF-8 byte order mark, which the Windows-1252 files of the next test
  // lack.
  EXPECT_EQ(file.compare(0, 3, "\xEF\xBB\xBF"), 0);
  const ticker::NewsItemList back = ticker::ParseKnownNews(file);
  ASSERT_EQ(back.Size(), kWorld.size());
  for (std::size_t i = 0; i < kWorld.size(); ++i) {
    EXPECT_EQ(back[i].title, kWorld[i]);
    // The setting came in as the single bytes FC and DF, so this also shows that ExtractItems
    // turned the source name into UTF-8 before it was stored.
    EXPECT_EQ(back[i].source, u8"Grüße");
    EXPECT_EQ(back[i].link, "https://n.example/a");
  }
  // Formatting what was parsed must give identical bytes; otherwise the file would change with
  // each load and save although no news had arrived.
  EXPECT_EQ(ticker::FormatKnownNews(back), file);

  // The next build finds every one of them known.
  ticker::NewsItemList again;
  newCount = 0;
  // The clock is 3600 seconds further on, so a first-seen time taken from this call can be told
  // from one carried over.
  ticker::ExtractItems(Rss(kWorld), FeedSection("Gr\xFC\xDF" "e"), back, again, newCount, 1766048400);
  EXPECT_EQ(newCount, 0);
  // The old time has to survive: 1766048400 here would mean that the headline was matched but
  // stamped anew.
  for (const ticker::NewsItem& item : again) EXPECT_EQ(item.firstSeen, 1766044800) << item.title;
}

TEST(HeadlineScripts, AnOlderWindows1252FileIsReadWithItsUmlautsAndNothingIsNewAfterwards) {
  // As an earlier version wrote it: Windows-1252, no mark, headlines in their best-fit form.
  const std::string old =
      "1700000000\tGl\xFChwein auf dem Stra\xDF" "enfest\thttp://n.example/1\tN\xFC" "rnberg\t\r\n"
      "1700000001\tWrzesien w Lodzi\thttp://n.example/2\tPolska\t\r\n"
      "1700000002\tSchnee ? heute\thttp://n.example/3\tWetter\t\r\n";
  // Byte FC followed by "h" is no valid UTF-8, so the umlauts come out right only if the text is
  // converted from Windows-1252.
  const ticker::NewsItemList known = ticker::ParseKnownNews(old);
  ASSERT_EQ(known.Size(), 3u);
  EXPECT_EQ(known[0].title, u8"Glühwein auf dem Straßenfest");
  EXPECT_EQ(known[0].source, u8"Nürnberg");
  // The titles-only reader has to decode the old bytes in the same way, or the two readers would
  // disagree about which headline is known.
  EXPECT_EQ(ticker::ParseKnownTitles(old)[0].title, u8"Glühwein auf dem Straßenfest");

  ticker::NewsItemList items;
  int newCount = 0;
  // The feed now carries the real letters while the known list holds what Windows-1252 could keep
  // of them. "Wrzesień w Łodzi" has the best-fit form "Wrzesien w Lodzi", and the emoji becomes
  // "?", so both must be matched through that form. The first title matches directly.
  ticker::ExtractItems(Rss({u8"Glühwein auf dem Straßenfest", u8"Wrzesień w Łodzi", u8"Schnee 😀 heute"}),
                       FeedSection("Q"), known, items, newCount, 1766044800);
  ASSERT_EQ(items.Size(), 3u);
  EXPECT_EQ(newCount, 0);
  // Times from the old file, not the 1766044800 passed in, prove which known line each headline
  // was matched to.
  EXPECT_EQ(items[0].firstSeen, 1700000000);
  EXPECT_EQ(items[1].firstSeen, 1700000001);
  // Kept out of the macro because ń, Ł and ź have no place in Windows-1252.
  const std::string polish = u8"Wrzesień w Łodzi";
  EXPECT_EQ(items[1].title, polish);  // listed with its own letters
  EXPECT_EQ(items[2].firstSeen, 1700000002);

  // A headline that only looks alike in 1252 is still new when its own form differs in ASCII.
  ticker::NewsItemList other;
  newCount = 0;
  // The best-fit form here is "Wrzesien w Krakowie", which no known line has. Sharing the first
  // word with a known title is not enough.
  ticker::ExtractItems(Rss({u8"Wrzesień w Krakowie"}), FeedSection("Q"), known, other, newCount, 1766044800);
  EXPECT_EQ(newCount, 1);
}

// With news_start and news_end set, the title is the text between the two markers instead of a
// feed's title element.
TEST(HeadlineScripts, MarkerSectionsKeepTheirWindows1252Reading) {
  // A webmaster's page in 1252, and UTF-8 read as 1252 repaired into German letters.
  const ticker::IniSection section = {{"quelle", "Q"}, {"news_start", "<b>"}, {"news_end", "</b>"}};
  ticker::NewsItemList items;
  int newCount = 0;
  // Byte DF is ß in Windows-1252. The pair C3 B6 would read as "Ã¶" there, but it is the UTF-8
  // form of ö and has to end up as that one letter.
  ticker::ExtractItems("<item><b>Stra\xDF" "e frei</b></item><item><b>K\xC3\xB6ln feiert</b></item>", section,
                       ticker::NewsItemList(), items, newCount, 1766044800);
  ASSERT_EQ(items.Size(), 2u);
  EXPECT_EQ(items[0].title, u8"Straße frei");
  EXPECT_EQ(items[1].title, u8"Köln feiert");
}

TEST(HeadlineScripts, OverviewPageIsUtf8AndSaysSo) {
  ticker::NewsItemList items;
  int newCount = 0;
  ticker::ExtractItems(Rss(kWorld), FeedSection("Q"), ticker::NewsItemList(), items, newCount, 1766044800);
  ticker::OverviewOptions options;
  options.searchBase = "https://m.example/";
  options.programName = "Glimmerfall";
  const std::string page = ticker::OverviewPage(items, options);
  // The charset declaration is 22 characters long and must be the very start of the page, ahead of
  // any text a browser would have to decode.
  EXPECT_EQ(page.compare(0, 22, "<meta charset=\"utf-8\">"), 0);
  EXPECT_NE(page.find(u8"ÜBERSICHT"), std::string::npos);
  // Looks for each title as the whole text of a link. The Turkish one contains an apostrophe, so
  // this also fixes that OverviewPage writes it unescaped.
  for (const std::string& title : kWorld) EXPECT_NE(page.find(">" + title + "</a>"), std::string::npos) << title;
  // The search keeps taking Windows-1252, as before.
  EXPECT_NE(page.find("suche=Wrzesien+w+Lodzi&"), std::string::npos);
}

}  // namespace
