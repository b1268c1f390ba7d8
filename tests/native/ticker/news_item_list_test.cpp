#include "ticker/core/news_item.h"

#include <gtest/gtest.h>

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

}  // namespace
