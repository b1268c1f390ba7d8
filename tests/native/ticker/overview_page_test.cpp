/*
 * Builds small news lists, passes them to NewestFirst, LimitPerSource and OverviewPage, and
 * compares the outcome with expected orders or exact HTML. Item makes the input and Titles reduces
 * a list to its titles, so an order can be checked as a plain vector. The page tests look at time
 * cells, complete markup, escaping and the row marker. Two of them set the process-wide time zone
 * before rendering, because the printed times are local ones.
 */
#include "ticker/core/overview_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

namespace {

// Only the title, time and index must be given; items made without a source share the default one,
// so they count together wherever a rule works per source.
ticker::NewsItem Item(const std::string& title, std::int32_t firstSeen, int index, const std::string& link = "",
                      const std::string& source = "Quelle") {
  ticker::NewsItem item;
  item.title = title;
  item.firstSeen = firstSeen;
  item.index = index;
  item.link = link;
  item.source = source;
  return item;
}

std::vector<std::string> Titles(const ticker::NewsItemList& items) {
  std::vector<std::string> titles;
  for (const ticker::NewsItem& item : items) titles.push_back(item.title);
  return titles;
}

TEST(OverviewPage, NewestFirstWithEqualTimesInReversePositionOrder) {
  ticker::NewsItemList items;
  items.Append(Item("a", 1700000000, 1));
  items.Append(Item("b", 1700000500, 2));
  items.Append(Item("c", 1700000000, 3));
  items.Append(Item("d", 1700000000, 4));
  // b has the latest time and comes first; the other three tie at 1700000000 and appear in reverse
  // order of appending: d, c, a.
  EXPECT_EQ(Titles(ticker::NewestFirst(std::move(items))), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST(OverviewPage, KeysCompareAsText) {
  // A nine-digit time sorts above a ten-digit one, as the text keys say.
  ticker::NewsItemList items;
  items.Append(Item("new", 1700000000, 1));
  items.Append(Item("old", 999999999, 2));
  // As numbers 999999999 is the smaller, but the first characters decide a text comparison, and
  // '9' is above '1'.
  EXPECT_EQ(Titles(ticker::NewestFirst(std::move(items))), (std::vector<std::string>{"old", "new"}));
}

TEST(OverviewPage, NewestFirstIsTheOrderOfTheTextKeys) {
  // Times of every length and sign, many equal ones, and more than ten positions.
  const std::int32_t times[] = {1700000000, 999999999, 12, 123, 1, -5, 0, INT32_MIN, INT32_MAX, 1700000000, 120,
                                -50, 1700000001};
  ticker::NewsItemList items;
  std::map<std::string, std::string> byKey;
  for (int i = 0; i < 60; ++i) {
    // 7 and the 13 table entries have no common factor, so the walk reaches each entry, and
    // positions 13 apart share a time. Sixty items therefore give many ties.
    const std::int32_t seen = times[(i * 7) % (sizeof times / sizeof times[0])];
    const std::string title = "t" + std::to_string(i);
    // All items get index 1, so the index cannot settle a tie; the position in the list has to.
    items.Append(Item(title, seen, 1));
    char key[40];
    // The position is padded to six digits so that text order equals number order: "000009" sorts
    // below "000010", whereas "9" would sort above "10". The blank after the time sorts below the
    // digits, which puts time 12 before 120 when ascending.
    std::snprintf(key, sizeof key, "%d %06d", static_cast<int>(seen), i);
    byKey[key] = title;
  }
  std::vector<std::string> expected;
  // The map ascends by key, so walking it backwards gives the descending order that NewestFirst
  // must reproduce.
  for (auto it = byKey.rbegin(); it != byKey.rend(); ++it) expected.push_back(it->second);
  const ticker::NewsItemList sorted = ticker::NewestFirst(std::move(items));
  EXPECT_EQ(Titles(sorted), expected);
  ASSERT_NE(sorted.Find("t7"), nullptr);  // still found by title in the new order
  EXPECT_EQ(sorted.Find("t7")->title, "t7");
}

TEST(OverviewPage, TimeCellsAsStrftimeGivesThem) {
  // Rows one after another: the same time, the same day, the next day, back to an earlier day,
  // midnight and the last second of a day, in a zone with summer time.
  ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  ::tzset();
  // In this zone 1766044800 is 09:00:00 on 18 December 2025. 1751320800 and 1751407199 are the
  // first and last second of 1 July 2025. 1711846799 and 1711846800 lie on either side of the
  // change to summer time, so the clock goes from 01:59:59 to 03:00:00 within one second.
  const std::int32_t times[] = {1766044800, 1766044800, 1766044801, 1766080799, 1766131200, 1766044799,
                                1751320800, 1751407199, 1711846799, 1711846800, 0, 1766044800};
  ticker::NewsItemList sorted;
  for (std::size_t i = 0; i < sizeof times / sizeof times[0]; ++i)
    sorted.Append(Item("t" + std::to_string(i), times[i], 1));
  const std::string page = ticker::OverviewPage(sorted, ticker::OverviewOptions());
  std::size_t at = 0;
  for (std::int32_t seconds : times) {
    SCOPED_TRACE(seconds);
    const std::time_t t = seconds;
    std::tm local{};
    ASSERT_NE(localtime_r(&t, &local), nullptr);
    char longText[128], shortText[128];
    // The expected text comes from the C library for each time by itself, so a value carried over
    // wrongly from the preceding row would show as a difference.
    std::strftime(longText, sizeof longText, "%a, %d %b %Y %H:%M:%S", &local);
    std::strftime(shortText, sizeof shortText, "%H:%M:%S", &local);
    const std::string cell = std::string("<font color=88888 title=\"") + longText + "\">" + shortText + "</font>";
    at = page.find("<font", at);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(page.substr(at, cell.size()), cell);
    // Stepping one character past the match makes the next search find the following row's cell
    // instead of this one again.
    ++at;
  }
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

TEST(OverviewPage, HeadRowsAndTail) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  ticker::NewsItemList sorted;
  // The ampersands in title and link make the row show how each place in the markup encodes the
  // same character.
  sorted.Append(Item("Schnee & Eis", 1766044800, 1, "http://n.example/a?x=1&y=2", "Wetter"));
  ticker::OverviewOptions options;
  options.maxPerSource = 5;
  options.searchBase = "https://www.glimmerfall.example/";
  options.programName = "Glimmerfall";
  const std::string page = ticker::OverviewPage(sorted, options);
  // The two escaped bytes are the UTF-8 form of a capital U with umlaut. The literal is split
  // after them because the B that follows is a hexadecimal digit and would be read as part of the
  // escape.
  const std::string head =
      "<meta charset=\"utf-8\"><style><!-- body,td,a,p,.h{font-family:tahoma,arial,sans-serif; font-size:14px;}a {color:#aa00aa; "
      "text-decoration:none; }a:hover {color:#FF6500; text-decoration:underline;  }a:active {text-decoration:none; "
      "}.b1{font-size: 10px;}//--></style><h3>NEWS  - \xC3\x9C"
      "BERSICHT</h3><table Width=100%>";
  // The title appears in two encodings: with &amp; in the attribute and the visible text, and in
  // the search address with + for a blank and %26 for the ampersand.
  const std::string row =
      "<tr><td>*</td><td><b class=b1>Wetter</td><td><font color=88888 title=\"Thu, 18 Dec 2025 08:00:00\">08:00:00"
      "</font></td><td><a href=\"http://n.example/a?x=1&amp;y=2\" title=\"Schnee &amp; Eis\">Schnee &amp; Eis</a>"
      "</td><td><a href=https://www.glimmerfall.example/cgi-bin/suche.pl?suche=Schnee+%26+Eis&Program=Glimmerfall>"
      "<img src=\"sucheK.png\" border=0 width=16 height=16></a></td></tr>\r\n";
  EXPECT_EQ(page, head + row + "</table>");
}

TEST(OverviewPage, OutsideTextIsEscapedAndOnlyWebLinksReachHref) {
  // A link keeps its place in href if it begins with http or https in either case; other schemes
  // and an empty link become "#". t4 begins like a web link but contains a quote and a blank, and
  // is replaced whole, while the angle brackets and ampersand of t5 are merely escaped.
  const struct {
    const char* title;
    const char* link;
    const char* href;
    const char* shownTitle;
  } cases[] = {
      {"Er sagte \"Ja\"", "https://n.example/", "https://n.example/", "Er sagte &quot;Ja&quot;"},
      {"<script>x</script>", "HTTP://N.EXAMPLE/", "HTTP://N.EXAMPLE/", "&lt;script&gt;x&lt;/script&gt;"},
      {"t1", "javascript:alert(1)", "#", "t1"},
      {"t2", "file:///C:/Windows/notepad.exe", "#", "t2"},
      {"t3", "", "#", "t3"},
      {"t4", "http://n.example/\" onmouseover=\"x", "#", "t4"},
      {"t5", "http://n.example/?a=<b>&c", "http://n.example/?a=&lt;b&gt;&amp;c", "t5"},
  };
  for (const auto& c : cases) {
    ticker::NewsItemList sorted;
    // The source is markup too, so the same page also shows whether the source cell is escaped.
    sorted.Append(Item(c.title, 1766044800, 1, c.link, "<b>"));
    const std::string page = ticker::OverviewPage(sorted, ticker::OverviewOptions());
    const std::string anchor = std::string("<a href=\"") + c.href + "\" title=\"" + c.shownTitle + "\">" +
                               c.shownTitle + "</a>";
    EXPECT_NE(page.find(anchor), std::string::npos) << c.title << "\n" << page;
    EXPECT_NE(page.find("<b class=b1>&lt;b&gt;</td>"), std::string::npos) << c.title;
  }
}

TEST(OverviewPage, MarkerAndLimit) {
  ticker::NewsItemList sorted;
  for (int i = 1; i <= 5; ++i) sorted.Append(Item("t" + std::to_string(i), 1766044800, i));
  ticker::OverviewOptions none;
  // With a limit of 0 no row starts with the asterisk that HeadRowsAndTail expects under a limit
  // of 5.
  none.maxPerSource = 0;
  const std::string all = ticker::OverviewPage(sorted, none);
  EXPECT_EQ(all.find("<tr><td>*"), std::string::npos);
  // Zero means no limit, so all five items stay; a limit of 3 keeps the first three in their
  // order.
  EXPECT_EQ(ticker::LimitPerSource(sorted, 0).Size(), 5u);
  EXPECT_EQ(Titles(ticker::LimitPerSource(sorted, 3)), (std::vector<std::string>{"t1", "t2", "t3"}));
}

}  // namespace
