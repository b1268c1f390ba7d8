#include "ticker/core/news_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ticker::NewsItem Titled(std::string title, std::int32_t index) {
  ticker::NewsItem item;
  item.title = std::move(title);
  item.index = index;
  return item;
}

TEST(NewsItemList, KeepsAppendOrderAndEachTitleOnce) {
  ticker::NewsItemList list;
  EXPECT_TRUE(list.Append(Titled("b", 1)));
  EXPECT_TRUE(list.Append(Titled("a", 2)));
  EXPECT_FALSE(list.Append(Titled("b", 3)));
  EXPECT_TRUE(list.Append(Titled("B", 4)));  // titles compare byte for byte, case included
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list[0].title, "b");
  EXPECT_EQ(list[0].index, 1);
  EXPECT_EQ(list[1].title, "a");
  EXPECT_EQ(list[2].title, "B");
  ASSERT_NE(list.Find("a"), nullptr);
  EXPECT_EQ(list.Find("a")->index, 2);
  EXPECT_EQ(list.Find("A"), nullptr);

  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(list.Contains("a"));
  EXPECT_TRUE(list.Append(Titled("a", 5)));
}


std::vector<std::string> Titles(const ticker::NewsItemList& list) {
  std::vector<std::string> titles;
  for (const ticker::NewsItem& item : list) titles.push_back(item.title);
  return titles;
}

// Every title must be found at its own place, and none that is not listed.
void ExpectIndexed(const ticker::NewsItemList& list) {
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const ticker::NewsItem* found = list.Find(list[i].title);
    ASSERT_NE(found, nullptr) << list[i].title;
    EXPECT_EQ(found, &list[i]) << list[i].title;
  }
  EXPECT_FALSE(list.Contains("nicht da"));
}

TEST(NewsItemList, ManyTitlesStayFoundAsTheListGrows) {
  ticker::NewsItemList list;
  // Titles that share long prefixes, short ones and the empty one.
  for (int i = 0; i < 3000; ++i) EXPECT_TRUE(list.Append(Titled("Meldung " + std::to_string(i), i)));
  EXPECT_TRUE(list.Append(Titled("", 0)));
  EXPECT_FALSE(list.Append(Titled("", 1)));
  EXPECT_FALSE(list.Append(Titled("Meldung 1234", 1)));
  ASSERT_EQ(list.Size(), 3001u);
  ExpectIndexed(list);
  EXPECT_EQ(list.Find("Meldung 2999")->index, 2999);
}

TEST(NewsItemList, ReorderRemoveIfAndCopyKeepTheIndex) {
  ticker::NewsItemList list;
  list.Reserve(2);  // less than appended: must still grow
  for (const char* title : {"a", "b", "c", "d", "e"}) list.Append(Titled(title, title[0] - 'a' + 1));
  list.Reorder({4, 2, 0, 1, 3});
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"e", "c", "a", "b", "d"}));
  ExpectIndexed(list);

  ticker::NewsItemList copy = list;
  copy.RemoveIf([](const ticker::NewsItem& item) { return item.index % 2 == 1; });
  EXPECT_EQ(Titles(copy), (std::vector<std::string>{"b", "d"}));
  ExpectIndexed(copy);
  EXPECT_FALSE(copy.Contains("a"));
  EXPECT_TRUE(copy.Append(Titled("a", 9)));  // a dropped title can be listed again
  ExpectIndexed(copy);
  ExpectIndexed(list);  // the original is not touched by its copy
  EXPECT_EQ(list.Size(), 5u);

  list.RemoveIf([](const ticker::NewsItem&) { return true; });
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(list.Contains("e"));
}

}  // namespace
