/*
 * Checks the slideshow's arithmetic without a screen or a clock: how long a picture stays, where
 * picture and clock go, which picture comes next and when mouse movement ends the show. Random
 * choices come from Script, whose fixed numbers make each result computable by hand and show how
 * many draws were used.
 */
#include "screensaver/core/slideshow_rules.h"

#include <gtest/gtest.h>

#include <deque>

#include "imaging/core/fit_rect.h"

namespace {

using screensaver::Extent;
using screensaver::Point;

// Hands out the given rand() values in turn.
class Script final : public snow::RandomSource {
 public:
  explicit Script(std::deque<int> values) : values_(std::move(values)) {}
  // A script must hold at least as many values as the code draws, because front() on an empty
  // deque is undefined.
  int Next() override {
    const int v = values_.front();
    values_.pop_front();
    return v;
  }
  std::size_t Left() const { return values_.size(); }

 private:
  std::deque<int> values_;
};

TEST(SlideshowRules, IntervalTable) {
  const struct {
    int value, ms;
  } cases[] = {{0, 20000}, {1, 5000}, {2, 15000}, {3, 30000}, {4, 60000}, {5, 120000}, {6, 20000}, {-1, 20000}};
  for (const auto& c : cases) EXPECT_EQ(screensaver::IntervalMs(c.value), c.ms) << c.value;
}

// IntervalChoice clamps to 0 to 5 before the lookup. A stored 999 thus gives entry 5 and 120000
// ms, while IntervalMs(6) on its own falls back to 20000.
TEST(SlideshowRules, AStoredIntervalOutsideTheListTakesTheNearestEntry) {
  const struct {
    int stored, choice, ms;
  } cases[] = {{0, 0, 20000}, {3, 3, 30000}, {5, 5, 120000}, {6, 5, 120000},
               {999, 5, 120000}, {-1, 0, 20000}, {-70000, 0, 20000}};
  for (const auto& c : cases) {
    EXPECT_EQ(screensaver::IntervalChoice(c.stored), c.choice) << c.stored;
    EXPECT_EQ(screensaver::IntervalMs(screensaver::IntervalChoice(c.stored)), c.ms) << c.stored;
  }
}

// The strip is held between 192 and 512 pixels, the ticker between 20 and 64.
TEST(SlideshowRules, StripAndTickerLimits) {
  EXPECT_EQ(screensaver::StripSize(64), 192);
  EXPECT_EQ(screensaver::StripSize(300), 300);
  EXPECT_EQ(screensaver::StripSize(900), 512);
  EXPECT_EQ(screensaver::TickerHeight(100), 64);
  EXPECT_EQ(screensaver::TickerHeight(22), 22);
  EXPECT_EQ(screensaver::TickerHeight(3), 20);
}

// The area beside a 192-pixel clock strip on a 1024 x 768 screen, and how pictures fit in it.
TEST(SlideshowRules, PictureAreaAndContainFit) {
  // The strip is taken off both sides and the ticker off the height: 1024 - 192 = 832 and 768 -
  // 192 - 22 = 554.
  const struct {
    int ticker;
    Extent area;
  } areas[] = {{0, {832, 576}}, {22, {832, 554}}, {64, {832, 512}}};
  for (const auto& a : areas) EXPECT_EQ(screensaver::PictureArea(1024, 768, 192, a.ticker), a.area) << a.ticker;

  using imaging::FitMode;
  using imaging::Rect;
  // A Rect holds left, top, right and bottom. The panorama is halved to 832 x 288, which leaves
  // (576 - 288) / 2 = 144 above it.
  const struct {
    int width, height;
    Rect shown;
  } fits[] = {
      {400, 300, {216, 138, 616, 438}},   // smaller than the area: own size, centred
      {1664, 576, {0, 144, 832, 432}},    // panorama: 832 x 288, centred vertically
      {4000, 3000, {32, 0, 800, 576}},    // a camera picture: 768 x 576
      {832, 576, {0, 0, 832, 576}},
  };
  for (const auto& f : fits)
    EXPECT_EQ(imaging::FitRect(832, 576, f.width, f.height, FitMode::Contain), f.shown) << f.width << "x" << f.height;
}

TEST(SlideshowRules, FourPlacements) {
  // W 1024, H 768, S 192, T 22: the clock's free coordinate is drawn only after the corner.
  const struct {
    std::deque<int> draws;
    int corner;
    Point picture, clock;
  } cases[] = {
      {{0, 1000}, 0, {0, 22}, {1000 % 832, 576}},
      {{4, 0}, 0, {0, 22}, {0, 576}},
      {{5, 833}, 1, {0, 214}, {1, 22}},
      {{6, 600}, 2, {192, 44}, {0, 600 % 554 + 22}},
      {{7}, 3, {192, 192}, {0, 0}},
      {{41, 18467}, 1, {0, 214}, {18467 % 832, 22}},  // the first two rand() values of a thread
  };
  for (const auto& c : cases) {
    Script random(c.draws);
    const screensaver::Placement p = screensaver::ChoosePlacement(random, 1024, 768, 192, 22);
    EXPECT_EQ(p.corner, c.corner);
    EXPECT_EQ(p.picture, c.picture) << c.corner;
    EXPECT_EQ(p.clock, c.clock) << c.corner;
    EXPECT_EQ(random.Left(), 0u) << "every draw used, none more";
  }
}

// Random order takes the draw modulo the count: 7 gives 1 and 5 gives 2 for three pictures. The
// empty script serves the cases that must not draw.
TEST(SlideshowRules, OrderInSequenceWrapsAndRandomUsesOneDraw) {
  Script none({});
  screensaver::PictureOrder inOrder(3, false);
  for (int expected : {0, 1, 2, 0, 1, 2, 0}) EXPECT_EQ(inOrder.Take(none), expected);

  Script draws({7, 0, 5});
  screensaver::PictureOrder random(3, true);
  EXPECT_EQ(random.Take(draws), 1);
  EXPECT_EQ(random.Take(draws), 0);
  EXPECT_EQ(random.Take(draws), 2);

  screensaver::PictureOrder empty(0, true);
  EXPECT_EQ(empty.Take(none), -1) << "no draw for an empty list";
  EXPECT_EQ(empty.Take(none), -1);
}

// The two distances are added: 3 + 2 = 5 goes on, 3 + 3 = 6 ends. A fresh MouseTravel per row is
// needed because the first call sets the reference point.
TEST(SlideshowRules, MouseTravelEndsBeyondFivePixels) {
  const struct {
    int dx, dy;
    bool ends;
  } cases[] = {{3, 2, false}, {3, 3, true}, {-5, 0, false}, {0, -6, true}, {-3, 3, true}, {0, 0, false}};
  for (const auto& c : cases) {
    screensaver::MouseTravel travel;
    EXPECT_FALSE(travel.EndsAt(100, 100)) << "the first sample only stores";
    EXPECT_EQ(travel.EndsAt(100 + c.dx, 100 + c.dy), c.ends) << c.dx << "," << c.dy;
  }
}

}  // namespace
