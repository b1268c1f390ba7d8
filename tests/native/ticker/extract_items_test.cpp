/*
 * Runs ticker::ExtractItems on content cut by a section's markers and compares the headlines,
 * links and indexes it lists with expected ones. A table covers the cutting and cleaning rules,
 * each row starting from empty lists. The later tests carry state from call to call, since the
 * function appends to the caller's list, adds to the caller's count and looks up earlier headlines
 * in a separate list of known news. The last test reads a whole feed from a fixture file.
 */
#include "ticker/core/extract_items.h"
#include "ticker/core/known_news.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/core/charset.h"

namespace {

// Passed in as the current time, so that firstSeen can be compared exactly. It is later than the
// known times used below, 1700000000 and 1766000000, which keeps known and new items apart.
constexpr std::int32_t kNow = 1766044800;

struct Expected {
  std::string title;
  std::string link;
  std::int32_t index;
};

// Keeps the list's order, so comparing the vectors checks the order and number of items along with
// their fields.
std::vector<Expected> Listed(const ticker::NewsItemList& items) {
  std::vector<Expected> out;
  for (const ticker::NewsItem& item : items) out.push_back({item.title, item.link, item.index});
  return out;
}

// Needed when EXPECT_EQ compares the vectors. It is found through the namespace of Expected, so it
// has to stay beside the type.
bool operator==(const Expected& a, const Expected& b) {
  return a.title == b.title && a.link == b.link && a.index == b.index;
}

// GoogleTest finds this by argument lookup when it prints a mismatch; without it a failure would
// show only the raw bytes of the struct.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << "#" << e.index << " [" << e.title << "] [" << e.link << "]";
}

// Expected titles are written in this file's code page, Windows-1252; items hold UTF-8.
std::vector<Expected> InUtf8(std::vector<Expected> expected) {
  // Only titles are converted, because the expected links are plain ASCII and read the same in
  // both encodings.
  for (Expected& e : expected) e.title = text::Utf8From1252(e.title);
  return expected;
}

// A section with the default markers spelled out, so that it is cut by markers.
ticker::IniSection Source(const std::string& name) {
  // The name serves twice: as the source of each item and as the title of an item whose headline
  // is too short.
  return {{"quelle", name},          {"item_start", "<item>"},      {"item_end", "</item>"},
          {"news_start", "<title>"}, {"news_end", "</title>"},      {"news_link_start", "<link>"},
          {"news_link_end", "</link>"}};
}

TEST(ExtractItems, EdgeCases) {
  struct Case {
    const char* what;
    // Literals break after a hex escape, as in "\x9F" "e", because the escape would otherwise take
    // the e as one more hex digit.
    std::string content;
    ticker::IniSection section;
    std::vector<Expected> items;
  };
  // Item markers match in any letter case, headline markers exactly. The minimum length counts the
  // headline's markers too: [Abcdefgh] has 1 + 8 + 1 = 10 characters and is dropped, [Abcdefghi]
  // has 11 and passes. The rule for short headlines looks at the text alone, so Tor with 3 letters
  // gives way to the source name and Tore with 4 stays. An item with nothing between its markers
  // stops the scan, whereas one with content but no headline is passed over and takes no index.
  const std::vector<Case> cases = {
      {"item element in capitals is found", "<ITEM><title>Grosse Buchstaben</title></ITEM>", Source("Q"),
       {{"Grosse Buchstaben", "", 1}}},
      {"headline element in capitals is not", "<item><TITLE>Grosse Buchstaben</TITLE></item>", Source("Q"), {}},
      {"a 3-character headline becomes the source name", "<item><title>Tor</title><link>l</link></item>",
       Source("Sport-Welt"), {{"Sport-Welt", "l", 1}}},
      {"the source name standing in is repaired like a headline",
       "<item><title>Tor</title></item>", Source("\"Gr\xC3\xBC\xC3\x9F" "e\""), {{"Gr\xFC\xDF" "e", "", 1}}},
      {"a 4-character headline stays", "<item><title>Tore</title></item>", Source("Q"), {{"Tore", "", 1}}},
      {"an empty item ends the scan", "<item></item><item><title>Zweite Meldung</title></item>", Source("Q"), {}},
      {"an item without headline is skipped",
       "<item><link>l1</link>...</item><item><title>Mit Titel</title></item>", Source("Q"),
       {{"Mit Titel", "", 1}}},
      {"an empty headline element skips the item", "<item><title></title><link>l</link></item>", Source("Q"), {}},
      {"a match of 10 characters is too short", "<item>[Abcdefgh]</item>",
       {{"quelle", "Q"}, {"news_start", "["}, {"news_end", "]"}}, {}},
      {"a match of 11 characters is long enough", "<item>[Abcdefghi]</item>",
       {{"quelle", "Q"}, {"news_start", "["}, {"news_end", "]"}}, {{"Abcdefghi", "", 1}}},
      {"all six markers from the section",
       "<div class=n><h2>Erste Zeile</h2><a href=\"u1\">x</a></div><div class=n><h2>Zweite Zeile</h2></div>",
       {{"quelle", "Q"}, {"item_start", "<DIV CLASS=N>"}, {"item_end", "</div>"}, {"news_start", "<h2>"},
        {"news_end", "</h2>"}, {"news_link_start", "href=\""}, {"news_link_end", "\""}},
       {{"Erste Zeile", "u1", 1}, {"Zweite Zeile", "", 2}}},
      {"empty markers take their defaults", "<item><title>Standard</title><link>l</link></item>",
       {{"quelle", "Q"}, {"item_start", ""}, {"news_start", ""}, {"news_link_end", ""}, {"item_end", "</item>"}}, {{"Standard", "l", 1}}},
      {"only the first headline and link of an item count",
       "<item><title>Erster Titel</title><link>a</link><title>Zweiter Titel</title><link>b</link></item>",
       Source("Q"), {{"Erster Titel", "a", 1}}},
      {"a repeated headline neither repeats nor advances the index",
       "<item><title>Eins Eins</title></item><item><title>Eins Eins</title><link>x</link></item>"
       "<item><title>Zwei Zwei</title></item>",
       Source("Q"), {{"Eins Eins", "", 1}, {"Zwei Zwei", "", 2}}},
      {"CDATA stripped and trimmed in headline and link; link not decoded",
       "<item><title> <![CDATA[ A &amp; B ]]> </title><link><![CDATA[ /a?b=1&amp;c ]]></link></item>",
       Source("Q"), {{"A & B", "/a?b=1&amp;c", 1}}},
      {"UTF-8 letters repaired, '+' becomes a blank, quotes go",
       "<item><title>\"Gr\xC3\xBC\xC3\x9F" "e\"+aus+K\xC3\xB6ln</title></item>", Source("Q"),
       {{"Gr\xFC\xDF" "e aus K\xF6ln", "", 1}}},
      {"no item markers, no items", "<html><body>Keine Nachrichten</body></html>", Source("Q"), {}},
      {"a link is cleaned as the feed reader cleans links: blanks, quotes, backslashes and letters "
       "beyond ASCII escaped, control bytes dropped",
       "<item><title>Erste Zeile</title><link>http://x\" --new-window file:///C:/Windows/</link></item>"
       "<item><title>Zweite Zeile</title><link> http://x/a\\b\r\n\x01" "c </link></item>"
       "<item><title>Dritte Zeile</title><link>http://x/\xC3\xBC/\xFC</link></item>",
       Source("Q"),
       {{"Erste Zeile", "http://x%22%20--new-window%20file:///C:/Windows/", 1},
        {"Zweite Zeile", "http://x/a%5Cbc", 2},
        {"Dritte Zeile", "http://x/%C3%BC/%C3%BC", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ticker::NewsItemList items;
    int newCount = 0;
    ticker::ExtractItems(c.content, c.section, ticker::NewsItemList(), items, newCount, kNow);
    EXPECT_EQ(Listed(items), InUtf8(c.items));
    // No headline is known beforehand, so each listed item must have been counted as new.
    EXPECT_EQ(newCount, static_cast<int>(c.items.size()));
  }
}

// A headline is compared with what the list already holds, whichever source put it there, so the
// order of the calls decides who keeps it.
TEST(ExtractItems, SameHeadlineFromTwoSourcesStaysWithTheFirst) {
  // The loader walks the sections in byte order: "News-Alpha" before "News-beta".
  ticker::NewsItemList items;
  int newCount = 0;
  ticker::ExtractItems("<item><title>Gemeinsame Meldung</title><link>a</link></item>", Source("Alpha"),
                       ticker::NewsItemList(), items, newCount, kNow);
  // Takes the same items and newCount as the first call; the count goes from 1 to 2 for the second
  // headline only.
  ticker::ExtractItems(
      "<item><title>Gemeinsame Meldung</title><link>b</link></item><item><title>Nur bei beta</title></item>",
      Source("beta"), ticker::NewsItemList(), items, newCount, kNow);
  ASSERT_EQ(items.Size(), 2u);
  EXPECT_EQ(items[0].source, "Alpha");
  EXPECT_EQ(items[0].link, "a");
  EXPECT_EQ(items[1].source, "beta");
  // The dropped repeat took no index, or this would be 2.
  EXPECT_EQ(items[1].index, 1);  // each call counts from 1 again
  EXPECT_EQ(newCount, 2);
}

TEST(ExtractItems, KnownHeadlinesKeepTheirFirstSeenTime) {
  ticker::NewsItemList known;
  ticker::NewsItem old;
  // Only the title and the time are filled in: the source and link of an item play no part in
  // recognising it.
  old.title = "Alte Meldung";
  old.firstSeen = 1700000000;
  known.Append(old);
  ticker::NewsItemList items;
  int newCount = 5;  // the count goes on across sources
  ticker::ExtractItems("<item><title>Alte Meldung</title></item><item><title>Neue Meldung</title></item>",
                       Source("Q"), known, items, newCount, kNow);
  ASSERT_EQ(items.Size(), 2u);
  EXPECT_EQ(items[0].firstSeen, 1700000000);
  EXPECT_EQ(items[1].firstSeen, kNow);
  // 5 + 1, because the known headline is listed but not counted.
  EXPECT_EQ(newCount, 6);
  EXPECT_FALSE(items[1].visited);
}

TEST(ExtractItems, HeadlineWithLineBreakIsKnownAtTheNextBuild) {
  // The known-news file cannot hold a line break, so what it stores must be what is looked up.
  const std::string feed = "<item><title>Schnee im Harz:\r\n   Stra\xDF" "en\tgesperrt </title></item>";
  ticker::NewsItemList first;
  int newCount = 0;
  ticker::ExtractItems(feed, Source("Q"), ticker::NewsItemList(), first, newCount, kNow);
  ASSERT_EQ(first.Size(), 1u);
  // Each run of line breaks, blanks and tabs has become one blank, and the blank at the end is
  // gone.
  EXPECT_EQ(first[0].title, "Schnee im Harz: Stra\xC3\x9F" "en gesperrt");

  // Goes through the stored text form instead of passing the first list on directly, since a title
  // changed by storing would no longer be found.
  const ticker::NewsItemList known = ticker::ParseKnownNews(ticker::FormatKnownNews(first));
  ticker::NewsItemList second;
  newCount = 0;
  // The later time makes a failed lookup visible: firstSeen would then be kNow + 3600.
  ticker::ExtractItems(feed, Source("Q"), known, second, newCount, kNow + 3600);
  ASSERT_EQ(second.Size(), 1u);
  EXPECT_EQ(second[0].firstSeen, kNow);
  EXPECT_EQ(newCount, 0);
}

std::string ReadFixture(const std::string& name) {
  // Binary mode keeps line ends and bytes unchanged. A file that cannot be opened gives an empty
  // string and no error, so the caller checks for that before using the text.
  std::ifstream file(std::string(GLIMMERFALL_FIXTURES) + "/ticker/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(ExtractItems, RealisticRss2Feed) {
  const std::string feed = ReadFixture("harzer_bote_rss2.xml");
  ASSERT_FALSE(feed.empty());
  ticker::NewsItemList known;
  ticker::NewsItem seen;
  // Converted first, because the lookup compares it with titles that are already UTF-8.
  seen.title = text::Utf8From1252("Schneechaos auf der B4: Räumdienste im Dauereinsatz");
  seen.firstSeen = 1766000000;
  known.Append(seen);

  ticker::NewsItemList items;
  int newCount = 0;
  ticker::ExtractItems(feed, Source("Harzer-Bote"), known, items, newCount, kNow);

  const std::string site = "https://www.harzer-bote.example/";
  // Links cut by markers keep their character references, so the second one still contains its
  // &amp;. The sixth item carries the source name as its title, and the seventh has no link but is
  // listed all the same.
  const std::vector<Expected> expected = {
      {"Schneechaos auf der B4: Räumdienste im Dauereinsatz", site + "region/schneechaos-b4-12345.html", 1},
      {"Wernigerode & Goslar planen gemeinsamen Weihnachtsmarkt",
       site + "kultur/markt-12346.html?ref=rss&amp;src=feed", 2},
      // The UTF-8 dash is no German letter and stays three bytes.
      {"Brockenbahn fährt wieder \xE2\x80\x93 Fahrplan ab Montag", site + "verkehr/brockenbahn-12347.html", 3},
      {"Öffnungszeiten der Bäder über die Feiertage", site + "freizeit/baeder-12348.html", 4},
      // "&minus;" is not in the table: its "&" goes, the rest stays.
      {"Kälteeinbruch: Tiefstwerte bis minus;15 Grad - Straßen glatt", site + "wetter/kaelte-12349.html", 5},
      {"Harzer-Bote", site + "sport/tor-12350.html", 6},
      {"Skisaison: 12 % Übernachtungen, Eintritt 5 \x80", "", 7},
      {"Neue Buslinie verbindet Braunlage und Sankt Andreasberg", site + "verkehr/bus-12353.html", 8},
  };
  EXPECT_EQ(Listed(items), InUtf8(expected));
  for (const ticker::NewsItem& item : items) {
    EXPECT_EQ(item.source, "Harzer-Bote");
    EXPECT_EQ(item.firstSeen, item.index == 1 ? 1766000000 : kNow) << item.title;
  }
  // Eight items are listed, less the one already known.
  EXPECT_EQ(newCount, 7);
}

}  // namespace
