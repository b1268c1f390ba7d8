/*
 * Feeds JSON text to ReadJsonFeed and compares the titles and links it yields, for well-formed,
 * cut, broken and foreign input alike. Entries flattens a result into one string, so that a table
 * row can state it in a single literal. The last test takes the longer way through ExtractItems,
 * where the format has to be recognised from the content and links are resolved against the
 * section's url.
 */
#include "ticker/core/json_feed.h"

#include <gtest/gtest.h>

#include <string>

#include "ticker/core/extract_items.h"

namespace {

// Writes "title|link;" per entry, in order. A missing link still leaves its separator, as in
// "Da|;", and no entries give an empty string.
std::string Entries(const std::vector<ticker::FeedEntry>& entries) {
  std::string out;
  for (const auto& entry : entries) out += entry.title + "|" + entry.link + ";";
  return out;
}

TEST(ReadJsonFeed, FeedsTable) {
  const struct {
    const char* what;
    std::string json;
    std::string entries;
  } rows[] = {
      {"version 1.1",
       R"({"version":"https://jsonfeed.org/version/1.1","title":"Blog","home_page_url":"https://b.example/",
          "items":[{"id":"1","title":"Eins","url":"https://b.example/1"},
                   {"id":"2","title":"Zwei","external_url":"https://x.example/2","content_text":"t"}]})",
       "Eins|https://b.example/1;Zwei|https://x.example/2;"},
      {"version 1.0 with nested parts and other members in any order",
       R"({"items":[{"author":{"name":"A","url":"https://a.example/"},"tags":["x",{"title":"nein"}],
          "url":"/relativ","title":"Mit Teilen","date_published":"2026-12-19T05:00:00Z","n":1.5e3,"ok":true,
          "none":null}],"version":"https://jsonfeed.org/version/1"})",
       "Mit Teilen|https://feed.example/relativ;"},
      {"escapes, surrogate pairs and letters beyond ASCII",
       R"({"items":[{"title":"Gr\u00fc\u00dfe \"aus\" K\u00f6ln \ud83d\ude00\n  \u2013 jetzt","url":"https://b.example/\u00e4?a=1\/2"}]})",
       u8"Grüße \"aus\" Köln 😀 – jetzt|https://b.example/%C3%A4?a=1/2;"},
      {"UTF-8 letters as they are", "{\"items\":[{\"title\":\"\xC3\xA4hnlich\",\"url\":\"https://b.example/\"}]}",
       u8"ähnlich|https://b.example/;"},
      {"items without a title are left out",
       R"({"items":[{"content_html":"<p>x</p>","url":"https://b.example/1"},{"title":"  ","url":"x"},{"title":"Da"}]})",
       "Da|;"},
      {"a cut feed gives the items before the cut, the cut one with what it had",
       R"({"items":[{"title":"Eins","url":"https://b.example/1"},{"title":"Zwei","url":"https://b.exa)",
       "Eins|https://b.example/1;Zwei|;"},
      {"broken JSON stops the reading", R"({"items":[{"title":"Eins"} {"title":"Zwei"}]})", "Eins|;"},
      {"no items", R"({"version":"https://jsonfeed.org/version/1.1","title":"Leer"})", ""},
      {"items that are no objects", R"({"items":["a",1,[{"title":"tief"}],null]})", ""},
      {"not JSON", "<rss/>", ""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Entries(ticker::ReadJsonFeed(r.json, "https://feed.example/feed.json")), r.entries) << r.what;
}

TEST(ReadJsonFeed, DeepNestingIsNotFollowed) {
  // The items come before the deep part, so their entry has been read when the nesting starts.
  std::string deep = "{\"items\":[{\"title\":\"Vorher\"}],\"x\":";
  // One function call per bracket would need 100000 stack frames; a reader without a depth limit
  // could overflow the stack here.
  for (int i = 0; i < 100000; ++i) deep += "[";
  EXPECT_EQ(Entries(ticker::ReadJsonFeed(deep, "")), "Vorher|;");
}

TEST(ReadFeed, JsonFeedReachesTheTickerLikeAnyFeed) {
  ticker::IniSection section{{"quelle", "Blog"}, {"url", "https://b.example/feed.json"}};
  ticker::NewsItemList known, items;
  int newCount = 0;
  // The byte order mark and two blanks stand before the brace, so recognising JSON by the very
  // first byte would fail.
  ticker::ExtractItems("\xEF\xBB\xBF  {\"version\":\"https://jsonfeed.org/version/1.1\",\"items\":[{\"title\":\"Schnee "
                       "am Morgen\",\"url\":\"/1\"}]}",
                       section, known, items, newCount, 100);
  ASSERT_EQ(items.Size(), 1u);
  EXPECT_EQ(items.begin()->title, "Schnee am Morgen");
  EXPECT_EQ(items.begin()->link, "https://b.example/1");
  EXPECT_EQ(newCount, 1);
}

}  // namespace
