/*
 * Checks that percentages become alpha values held between 25 and 255, with 100 percent giving 254
 * and not 255.
 */
#include "imaging/core/window_alpha.h"

#include <gtest/gtest.h>

TEST(AlphaFromPercent, SinglePrecisionFactorTruncated) {
  const struct {
    int percent;
    int alpha;
  } cases[] = {{-5, 25}, {0, 25}, {5, 25}, {10, 25}, {11, 28}, {50, 127}, {99, 252}, {100, 254}, {101, 255}, {200, 255}};
  for (const auto& c : cases) EXPECT_EQ(imaging::AlphaFromPercent(c.percent), c.alpha) << c.percent << " %";
}
