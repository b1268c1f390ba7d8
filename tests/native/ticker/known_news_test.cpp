/*
 * Pins down the text format in which known headlines are kept, and how files in it are saved and
 * loaded. FormatKnownNews and ParseKnownNews are tested on strings first; SaveKnownNews and
 * LoadKnownNews are then measured against them. Results are turned into Row values, which can be
 * compared and printed, so a failing check shows the fields that differ.
 */
#include "ticker/core/known_news.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets just the four fields these tests compare; the rest of the item keeps its defaults.
ticker::NewsItem Item(std::int32_t firstSeen, std::string title, std::string link, std::string source) {
  ticker::NewsItem item;
  item.firstSeen = firstSeen;
  item.title = std::move(title);
  item.link = std::move(link);
  item.source = std::move(source);
  return item;
}

struct Row {
  std::int32_t firstSeen;
  std::string title, link, source;
};

std::vector<Row> Rows(const ticker::NewsItemList& items) {
  std::vector<Row> rows;
  for (const ticker::NewsItem& item : items) rows.push_back({item.firstSeen, item.title, item.link, item.source});
  return rows;
}

// Comparing two vectors of Row uses this operator, which is found because it stands in the same
// namespace as Row.
bool operator==(const Row& a, const Row& b) {
  return a.firstSeen == b.firstSeen && a.title == b.title && a.link == b.link && a.source == b.source;
}

// GoogleTest calls this by name when a check fails. The brackets make empty fields and blanks at
// the edges visible.
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.firstSeen << " [" << r.title << "] [" << r.link << "] [" << r.source << "]";
}

// A tab also follows the last field, and an empty link still takes its place as two tabs in a row.
// Without that the source would slide into the link's column.
TEST(KnownNews, WritesOneTabSeparatedLinePerItem) {
  ticker::NewsItemList items;
  items.Append(Item(1700000000, "Schnee im Harz", "http://n.example/1", "Wetter"));
  items.Append(Item(1700000001, "Ohne Link", "", "Wetter"));
  EXPECT_EQ(ticker::FormatKnownNews(items),
            "\xEF\xBB\xBF"
            "1700000000\tSchnee im Harz\thttp://n.example/1\tWetter\t\r\n"
            "1700000001\tOhne Link\t\tWetter\t\r\n");
}

TEST(KnownNews, ReadingRules) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Row> rows;
  };
  // A short first field drops the whole line: "1234" gives nothing, "12345" is read as a time. A
  // line counts only once its LF is there, so a file cut off while being written loses its last
  // line instead of yielding half a headline. Numbers beyond 32 bits stop at the limits rather
  // than wrap.
  const std::vector<Case> cases = {
      {"first field of exactly 4 characters ignored", "1234\tKurz\tl\ts\t\n", {}},
      {"first field of 5 characters used", "12345\tLang\tl\ts\t\n", {{12345, "Lang", "l", "s"}}},
      {"last line without LF ignored", "1700000000\tA\tl\ts\t\r\n1700000001\tB\tl\ts\t",
       {{1700000000, "A", "l", "s"}}},
      {"CR skipped anywhere", "17000\r00000\tA\rB\tl\ts\t\r\n", {{1700000000, "AB", "l", "s"}}},
      {"missing fields are empty", "1700000000\tNur Titel\n1700000001\n",
       {{1700000000, "Nur Titel", "", ""}, {1700000001, "", "", ""}}},
      {"a title listed twice keeps its first line", "1700000000\tA\tl1\ts\t\n1700000009\tA\tl2\ts\t\n",
       {{1700000000, "A", "l1", "s"}}},
      {"a non-numeric first field reads as 0", "heute\tA\tl\ts\t\n", {{0, "A", "l", "s"}}},
      {"huge numbers saturate", "99999999999999999999\tA\t\t\t\n-99999999999\tB\t\t\t\n",
       {{INT32_MAX, "A", "", ""}, {INT32_MIN, "B", "", ""}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Rows(ticker::ParseKnownNews(c.text)), c.rows);
    // The titles alone: the same lines, with link and source left out.
    std::vector<Row> titles = c.rows;
    for (Row& row : titles) row.link.clear(), row.source.clear();
    EXPECT_EQ(Rows(ticker::ParseKnownTitles(c.text)), titles);
  }
}

// Unreplaced, the tab would end the title at "Eins" and make "Zwei" the link, and the LF would
// start a new line. After the round trip the CR LF pair is one blank, not two.
TEST(KnownNews, FieldBreakingCharactersAreWrittenAsBlanks) {
  ticker::NewsItemList items;
  items.Append(Item(1700000000, "Eins\tZwei\r\nDrei", "http://l", "Quelle"));
  const ticker::NewsItemList back = ticker::ParseKnownNews(ticker::FormatKnownNews(items));
  EXPECT_EQ(Rows(back), (std::vector<Row>{{1700000000, "Eins Zwei Drei", "http://l", "Quelle"}}));
}

// Binary mode keeps Windows from turning CR LF into LF. A file that cannot be opened gives an
// empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(KnownNews, SavesAndLoadsAFile) {
  const std::string path = testing::TempDir() + "known_news_test.fcel";
  ticker::NewsItemList items;
  // These title bytes are Windows-1252 and no valid UTF-8; they must still come back unchanged.
  items.Append(Item(1700000000, "Gr\xFC\xDF" "e aus K\xF6ln", "http://n.example/a?b=1&c=2", "Lokal"));
  items.Append(Item(1700000005, "Zweite Meldung", "", "Lokal"));
  ASSERT_TRUE(ticker::SaveKnownNews(path, items));
  EXPECT_EQ(ReadBytes(path), ticker::FormatKnownNews(items));  // binary: CR LF stays CR LF
  EXPECT_EQ(Rows(ticker::LoadKnownNews(path)), Rows(items));

  // Saving an empty list succeeds, and the two items saved before must be gone afterwards.
  ASSERT_TRUE(ticker::SaveKnownNews(path, ticker::NewsItemList()));
  EXPECT_TRUE(ticker::LoadKnownNews(path).Empty());
  std::remove(path.c_str());
}

TEST(KnownNews, MissingFileIsEmptyAndUnwritablePathFails) {
  // A missing file is an ordinary state and gives an empty list, whereas a failed save is reported
  // to the caller.
  EXPECT_TRUE(ticker::LoadKnownNews(testing::TempDir() + "no/such/dir/News.fcel").Empty());
  EXPECT_FALSE(ticker::SaveKnownNews(testing::TempDir() + "no/such/dir/News.fcel", ticker::NewsItemList()));
}

}  // namespace
