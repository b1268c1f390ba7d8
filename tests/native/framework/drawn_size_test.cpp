#include <gtest/gtest.h>

#include "framework/core/drawn_size.h"

namespace {

TEST(NearestDrawnSizeTest, PicksTheNearestAndTheLargerOnATie) {
  // Tool bar buttons drawn at 100, 125, 150 and 200 %; listed out of order on purpose.
  const fw::DrawnSize buttons[] = {{24, 3}, {16, 1}, {32, 4}, {20, 2}};
  const struct {
    int wanted;
    int resource;
  } cases[] = {
      {16, 1}, {20, 2}, {24, 3}, {32, 4},  // the sizes at 96, 120, 144 and 192 dpi
      {1, 1},  {17, 1}, {18, 2},           // 18 lies between 16 and 20: the larger
      {22, 3}, {27, 3}, {28, 4},           // 28: a tie between 24 and 32
      {40, 4}, {500, 4}, {-3, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fw::NearestDrawnSize(buttons, c.wanted).resource, c.resource) << "wanted " << c.wanted;
}

TEST(NearestDrawnSizeTest, OneDrawnSizeIsAlwaysTheAnswer) {
  const fw::DrawnSize only[] = {{720, 202}};
  for (int wanted : {0, 609, 720, 1500}) EXPECT_EQ(fw::NearestDrawnSize(only, wanted).resource, 202);
}

}  // namespace
