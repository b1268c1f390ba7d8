#include "imaging/core/fit_rect.h"

#include <gtest/gtest.h>

namespace {

using imaging::FitMode;
using imaging::Rect;

TEST(FitRect, Table) {
  struct Case {
    int areaWidth, areaHeight, width, height;
    FitMode mode;
    Rect expected;
  };
  const Case cases[] = {
      // contain: a small picture keeps its size, centred
      {200, 200, 100, 50, FitMode::Contain, {50, 75, 150, 125}},
      {200, 200, 50, 100, FitMode::Contain, {75, 50, 125, 150}},
      {201, 200, 100, 51, FitMode::Contain, {50, 74, 150, 125}},
      // contain: a large one is shrunk keeping its proportions
      {200, 200, 400, 100, FitMode::Contain, {0, 75, 200, 125}},
      {200, 200, 100, 400, FitMode::Contain, {75, 0, 125, 200}},
      {200, 200, 400, 400, FitMode::Contain, {0, 0, 200, 200}},
      // one side equal to the area is not "smaller": it is fitted, not kept
      {200, 200, 200, 50, FitMode::Contain, {0, 75, 200, 125}},
      // cover: fills the area, cropped, edges may be negative
      {200, 200, 400, 100, FitMode::Cover, {-300, 0, 500, 200}},
      {200, 200, 100, 400, FitMode::Cover, {0, -300, 200, 500}},
      {200, 200, 100, 50, FitMode::Cover, {-100, 0, 300, 200}},
      {200, 200, 50, 50, FitMode::Cover, {0, 0, 200, 200}},
      // halving rounds toward zero: (2 - 5) / 2 = -1, not -2
      {2, 2, 5, 2, FitMode::Cover, {-1, 0, 4, 2}},
      // single-precision scale: 9 / 0.6f is 14.999999 (15 in double); (1 - 14) / 2 = -6
      {1, 5, 9, 3, FitMode::Cover, {-6, 0, 8, 5}},
      // nothing to fit
      {0, 200, 100, 50, FitMode::Contain, {0, 0, 0, 0}},
      {200, 200, 0, 50, FitMode::Cover, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Rect r = imaging::FitRect(c.areaWidth, c.areaHeight, c.width, c.height, c.mode);
    EXPECT_EQ(r, c.expected) << c.width << "x" << c.height << " in " << c.areaWidth << "x" << c.areaHeight
                             << (c.mode == FitMode::Cover ? " cover" : " contain") << " gave (" << r.left << ","
                             << r.top << "," << r.right << "," << r.bottom << ")";
  }
}

}  // namespace
