/*
 * Checks the arithmetic of the moving news strip without drawing anything. Item widths are turned
 * into offsets, and a StripPosition says which mode is active and how far it has come:
 * scrollOffset counts in scroll mode, fadeStep and current in fade mode. The tests cover colours,
 * layout, the planning of a scroll pass, hit testing, manual steps, the timed fade and resizing.
 * Many expected values depend on integer division truncating toward zero, so the order of
 * multiplying and dividing matters.
 */
#include "ticker/core/strip_motion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ticker::NewsItemList;
using ticker::StripPosition;

// The offsets are laid out once after the last append, since each depends on the widths of the
// items before it.
NewsItemList ItemsOfWidths(const std::vector<int>& widths, int separator) {
  NewsItemList items;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    ticker::NewsItem item;
    item.title = "Titel " + std::to_string(i);
    item.width = widths[i];
    items.Append(item);
  }
  ticker::LayOutOffsets(items, separator);
  return items;
}

TEST(TickerStripMotion, BlendTable) {
  const ticker::Colour bg = 0x00C86400;  // r 00, g 64, b C8
  const ticker::Colour fg = 0x0010F0FF;  // r FF, g F0, b 10
  struct Row {
    int s;
    ticker::Colour expected;
  } rows[] = {
      {-5, bg},
      {0, bg},
      // r 0 - (0 - 255) * 50 / 100 = 127; g 100 - (100 - 240) / 2 = 170; b 200 - 184 / 2 = 108
      {50, 0x006CAA7F},
      // r 255 * 33 / 100 = 84 (84.15); g 100 + 140 * 33 / 100 = 146 (46.2); b 200 - 184 * 33 / 100 = 140 (60.72)
      {33, 0x008C9254},
      {100, fg},
      {250, fg},
  };
  // Strengths outside 0 to 100 are clamped, so -5 gives the pure background and 250 the pure
  // foreground.
  for (const Row& row : rows) EXPECT_EQ(ticker::Blend(bg, fg, row.s), row.expected) << "s = " << row.s;
}

TEST(TickerStripMotion, BlendTruncatesTowardZeroForFallingChannels) {
  // One channel from 10 down to 0 at s = 15: 10 - 10 * 15 / 100 = 10 - 1 = 9 (1.5 truncated).
  EXPECT_EQ(ticker::Blend(10, 0, 15), 9u);
  // Rising from 0 to 10 at 15: 0 - (-10 * 15 / 100) = 1.
  EXPECT_EQ(ticker::Blend(0, 10, 15), 1u);
}

TEST(TickerStripMotion, FadeColourTurnsAt1400) {
  // Up to 100 the step itself is the blend strength, then the full colour holds until 1400. After
  // that the strength is 1500 - step, so 1510 gives -10, which Blend clamps to the background.
  const ticker::Colour bg = 0x00000000, fg = 0x00646464;  // 100 per channel
  struct Row {
    int step;
    ticker::Colour expected;
  } rows[] = {
      {0, bg},    {10, 0x000A0A0A}, {100, fg}, {1400, fg},
      {1410, 0x005A5A5A},  // blend(1500 - 1410 = 90)
      {1450, 0x00323232}, {1490, 0x000A0A0A}, {1500, bg}, {1510, bg},
  };
  for (const Row& row : rows) EXPECT_EQ(ticker::FadeColour(bg, fg, row.step), row.expected) << "step " << row.step;
}

TEST(TickerStripMotion, SpeedClamps) {
  EXPECT_EQ(ticker::ClampSpeed(5), 10);
  EXPECT_EQ(ticker::ClampSpeed(10), 10);
  EXPECT_EQ(ticker::ClampSpeed(20), 20);
  EXPECT_EQ(ticker::ClampSpeed(150), 150);
  EXPECT_EQ(ticker::ClampSpeed(500), 150);
}

TEST(TickerStripMotion, OffsetsFollowWidthsAndSeparator) {
  NewsItemList items = ItemsOfWidths({40, 25, 60}, 7);
  EXPECT_EQ(items[0].offset, 0);
  // The separator follows each item: 40 + 7 = 47, then 47 + 25 + 7 = 79.
  EXPECT_EQ(items[1].offset, 47);
  EXPECT_EQ(items[2].offset, 79);
}

TEST(TickerStripMotion, NarrowListScrollsOutWholeBeforeItStartsAgain) {
  // Two items, 30 + 10 and 20 + 10 pixels: the line is 70 wide in a 200-pixel strip.
  NewsItemList items = ItemsOfWidths({30, 20}, 10);
  const int width = 200;
  struct Row {
    int scrollOffset;
    std::size_t drawn;
    bool restart;
  } rows[] = {
      {-200, 1, false},  // just entering at the right edge: the first ends beyond it
      {0, 2, false},     // at the left edge
      {69, 2, false},    // last end = 40 + 20 + 10 - 69 = 1
      {70, 2, false},    // last end 0: not yet below 0
      {71, 2, true},     // the whole line has left
  };
  for (const Row& row : rows) {
    // An item's right end is its offset plus width plus separator minus scrollOffset. At -200 the
    // first ends at 0 + 30 + 10 + 200 = 240, beyond the 200-pixel strip, so the pass stops after
    // one item. Items that have already left on the left side still count as drawn, as the last
    // row shows.
    ticker::ScrollPass pass = ticker::PlanScroll(items, row.scrollOffset, width, 10);
    EXPECT_EQ(pass.drawn, row.drawn) << row.scrollOffset;
    EXPECT_EQ(pass.restart, row.restart) << row.scrollOffset;
  }
}

TEST(TickerStripMotion, ScrollStopsAtTheFirstItemBeyondTheRightEdge) {
  NewsItemList items = ItemsOfWidths({100, 100, 100, 100}, 10);
  ticker::ScrollPass pass = ticker::PlanScroll(items, 0, 150, 10);
  EXPECT_EQ(pass.drawn, 2u);  // the second ends at 220 > 150
  EXPECT_FALSE(pass.restart);
  // The last item ends at 330 + 100 + 10 - 1000 = -560, below 0, so the line starts again.
  pass = ticker::PlanScroll(items, 1000, 150, 10);  // all gone left
  EXPECT_EQ(pass.drawn, 4u);
  EXPECT_TRUE(pass.restart);
}

TEST(TickerStripMotion, HitTestInBothModes) {
  NewsItemList items = ItemsOfWidths({30, 20}, 10);  // spans [0,30) and [40,60)
  // The fields are mode, fadeStep, current and scrollOffset. A negative scrollOffset moves the
  // items to the right.
  StripPosition scroll{0, 0, 0, -100};                // items at x 100 and 140
  struct Row {
    // Spans include their left edge and exclude the right one, so x 130 to 139 falls in the
    // separator and hits nothing. For y the valid range is 0 to 19 at a height of 20.
    int x, y, expected;
  } rows[] = {
      {99, 5, -1}, {100, 5, 0}, {129, 5, 0}, {130, 5, -1}, {139, 5, -1},
      {140, 5, 1}, {159, 5, 1}, {160, 5, -1}, {120, -1, -1}, {120, 20, -1},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ticker::HitTest(scroll, items, row.x, row.y, 20), row.expected) << row.x << "," << row.y;

  StripPosition fade{ticker::kFadeMode, 500, 1, 0};
  // In fade mode x does not matter, because the whole strip belongs to the current title.
  EXPECT_EQ(ticker::HitTest(fade, items, 0, 0, 20), 1);
  EXPECT_EQ(ticker::HitTest(fade, items, 5000, 3, 20), 1);
  // With two items 2 is already past the end, so an outdated index hits nothing.
  fade.current = 2;
  EXPECT_EQ(ticker::HitTest(fade, items, 0, 0, 20), -1);
  fade.current = -1;
  EXPECT_EQ(ticker::HitTest(fade, items, 0, 0, 20), -1);
}

TEST(TickerStripMotion, StepInBothModes) {
  StripPosition fade{ticker::kFadeMode, 700, 3, 55};
  ticker::StepPosition(fade, true, 301);
  EXPECT_EQ(fade.fadeStep, 0);
  EXPECT_EQ(fade.current, 4);
  EXPECT_EQ(fade.scrollOffset, 55);
  // A non-zero step is set again so that the steps backwards must also show the reset to 0.
  fade.fadeStep = 300;
  ticker::StepPosition(fade, false, 301);
  ticker::StepPosition(fade, false, 301);
  EXPECT_EQ(fade.fadeStep, 0);
  EXPECT_EQ(fade.current, 2);

  StripPosition scroll{0, 700, 3, 55};
  ticker::StepPosition(scroll, true, 301);
  // A step in scroll mode is half the strip width, 301 / 2 = 150 after truncation, and leaves the
  // fade fields alone. One step with true and two with false give 55 - 150 + 300 = 205.
  EXPECT_EQ(scroll.scrollOffset, 55 - 150);
  ticker::StepPosition(scroll, false, 301);
  ticker::StepPosition(scroll, false, 301);
  EXPECT_EQ(scroll.scrollOffset, 55 + 150);
  EXPECT_EQ(scroll.fadeStep, 700);
  EXPECT_EQ(scroll.current, 3);
}

TEST(TickerStripMotion, FadeRunsThrough151TicksPerTitle) {
  StripPosition p{ticker::kFadeMode, 0, 0, 0};
  int ticks = 0;
  while (p.current == 0) {
    ticker::AdvanceFade(p);
    ++ticks;
  }
  // The first title is drawn at 0, 10, ... 1510: the advance after the 152nd draw moves on.
  EXPECT_EQ(ticks, 152);
  // The 151st advance reaches 1510 and the 152nd moves on, setting the step to 10 instead of 0.
  // That is why later titles need one tick less than the first.
  EXPECT_EQ(p.fadeStep, 10);
  ticks = 0;
  while (p.current == 1) {
    ticker::AdvanceFade(p);
    ++ticks;
  }
  EXPECT_EQ(ticks, 151);  // later titles are drawn at 10 ... 1510
  // Valid indexes for five items are 0 to 4; anything outside falls back to the first title.
  EXPECT_EQ(ticker::ValidCurrent(5, 5), 0);
  EXPECT_EQ(ticker::ValidCurrent(-1, 5), 0);
  EXPECT_EQ(ticker::ValidCurrent(4, 5), 4);
}

TEST(TickerStripMotion, ResizeScalesTheScrollOffset) {
  struct Row {
    // The offset is multiplied before it is divided: 301 * 20 / 30 = 6020 / 30 = 200. An old
    // height of -1 leaves the offset unchanged.
    int offset, newHeight, oldHeight, expected;
  } rows[] = {
      {300, 30, 20, 450}, {301, 20, 30, 200}, {-301, 20, 30, -200},  // truncated toward zero
      {123, 20, 20, 123}, {77, 40, -1, 77},   // before the first layout
  };
  for (const Row& row : rows)
    EXPECT_EQ(ticker::ScaleScrollOffset(row.offset, row.newHeight, row.oldHeight), row.expected) << row.offset;
}

TEST(TickerStripMotion, FadeTitleFit) {
  // Separators are needed on both sides, so 100 + 2 * 20 = 140 is the narrowest fit; an exact fit
  // still counts, here and for the title alone at 100.
  EXPECT_EQ(ticker::FitFadeTitle(100, 20, 140), ticker::FadeFit::WithSeparators);
  EXPECT_EQ(ticker::FitFadeTitle(100, 20, 139), ticker::FadeFit::TitleOnly);
  EXPECT_EQ(ticker::FitFadeTitle(100, 20, 100), ticker::FadeFit::TitleOnly);
  EXPECT_EQ(ticker::FitFadeTitle(100, 20, 99), ticker::FadeFit::Ellipsis);
}

}  // namespace
