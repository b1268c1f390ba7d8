#include "framework/core/dpi_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(DpiScale, RoundsToTheNearestPixelBothWays) {
  struct Row {
    int pixels, dpi, expected;
  } rows[] = {
      {192, 96, 192}, {192, 120, 240}, {192, 144, 288}, {192, 192, 384},
      {22, 120, 28},  // 27.5 rounds up
      {13, 144, 20},  // 19.5 rounds up
      {1, 120, 1},    {0, 192, 0},
      {-22, 120, -28},  // offsets scale like sizes, away from zero at the half
      {-3, 144, -5},
  };
  for (const Row& r : rows) EXPECT_EQ(fw::ScaleForDpi(r.pixels, r.dpi), r.expected) << r.pixels << " @ " << r.dpi;
}

}  // namespace
