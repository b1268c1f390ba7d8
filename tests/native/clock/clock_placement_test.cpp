/*
 * Worked rectangles check how the clock window is sized and placed: a size is clamped, a window is
 * pushed back into the work area, a stored centre becomes a rectangle, and a resize goes around
 * the middle. Coordinate pairs must also survive packing into one 32-bit number. The last test
 * covers a separate rule, whether a timer tick needs a new frame, by comparing the wanted state
 * with the drawn one.
 */
#include "clock/core/clock_placement.h"

#include <gtest/gtest.h>

#include "clock/core/frame_schedule.h"

namespace {

using clk::Point;
using clk::Rect;

// Gives readable coordinates in failure messages. KeepInside is even compared through this text,
// so both rectangles are printed on a mismatch.
std::string Show(const Rect& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + ")";
}

TEST(ClockPlacement, SizesAreClampedToTheMinimumAndTheLargestScreen) {
  struct Row {
    int size, largest, expected;
  } rows[] = {
      {50, 1024, 64}, {64, 1024, 64}, {300, 1024, 300}, {1024, 1024, 1024}, {99999, 1024, 1024},
      {300, 40, 64},  // a screen smaller than the minimum still gets the minimum
  };
  for (const Row& r : rows) EXPECT_EQ(clk::ClampClockSize(r.size, r.largest), r.expected) << r.size;
}

// The size never changes, just the position. The window at the bottom right sticks out by 1384 -
// 1280 = 104 and 1098 - 994 = 104, so both its edges move by 104, from 984 to 880 and from 698 to
// 594.
TEST(ClockPlacement, KeepInsideMovesTheLeastDistance) {
  const Rect work{0, 0, 1280, 994};
  struct Row {
    const char* name;
    Rect in, expected;
  } rows[] = {
      {"fits: stays", {100, 100, 500, 500}, {100, 100, 500, 500}},
      {"grown at the bottom right", {984, 698, 1384, 1098}, {880, 594, 1280, 994}},
      {"out at the top left", {-50, -20, 350, 380}, {0, 0, 400, 400}},
      {"only the right edge out", {1000, 100, 1400, 500}, {880, 100, 1280, 500}},
      {"larger than the work area: top left shows", {-10, -10, 2000, 1500}, {0, 0, 2010, 1510}},
  };
  for (const Row& r : rows) EXPECT_EQ(Show(clk::KeepInside(r.in, work)), Show(r.expected)) << r.name;
}

// Half the size, rounded down, is taken from the centre and the full size added again: for 101
// pixels 500 - 50 = 450 and 450 + 101 = 551. Only the centre has to lie in the work area; the
// window around it may stick out, as -96 shows.
TEST(ClockPlacement, Placement) {
  const Rect work{0, 0, 1280, 994};
  struct Row {
    const char* name;
    int width, height;
    bool hasCentre;
    Point centre;
    Rect expected;
  } rows[] = {
      {"no stored centre: bottom right", 192, 192, false, {0, 0}, {1088, 802, 1280, 994}},
      {"stored centre", 192, 192, true, {500, 400}, {404, 304, 596, 496}},
      {"odd size keeps its size", 101, 101, true, {500, 400}, {450, 350, 551, 451}},
      {"centre outside the work area", 192, 192, true, {1300, 400}, {1088, 802, 1280, 994}},
      {"centre on the right edge is outside", 192, 192, true, {1280, 400}, {1088, 802, 1280, 994}},
      {"centre on the left edge is inside", 192, 192, true, {0, 400}, {-96, 304, 96, 496}},
  };
  for (const Row& r : rows) {
    const Rect got = clk::PlaceCentred(r.width, r.height, r.hasCentre, r.centre, work);
    EXPECT_EQ(got, r.expected) << r.name << ": " << Show(got);
  }
  // A work area that does not start at 0 tells its right and bottom edges from its width and
  // height: 900 - 64 = 836 and 650 - 64 = 586.
  const Rect offsetWork{100, 50, 900, 650};
  EXPECT_EQ(clk::PlaceCentred(64, 64, false, {0, 0}, offsetWork), (Rect{836, 586, 900, 650}));
}

// The rounded half goes to both sides of the centre, so an odd size loses a pixel: 101 around 500
// gives 450 to 550, where PlaceCentred ends at 551.
TEST(ClockPlacement, ResizeKeepsTheCentre) {
  struct Row {
    Rect current;
    int width, height;
    Rect expected;
  } rows[] = {
      {{404, 404, 596, 596}, 101, 101, {450, 450, 550, 550}},
      {{404, 404, 596, 596}, 512, 512, {244, 244, 756, 756}},
      {{0, 0, 65, 65}, 64, 64, {0, 0, 64, 64}},
  };
  for (const Row& r : rows) {
    const Rect got = clk::ResizeAroundCentre(r.current, r.width, r.height);
    EXPECT_EQ(got, r.expected) << Show(r.current) << " to " << r.width << ": " << Show(got);
  }
}

// Both halves are signed 16-bit values. A negative low half such as -96 must neither come back as
// 65440 nor disturb the high half, and the last row uses the limits of the range.
TEST(ClockPlacement, PackedPairs) {
  EXPECT_EQ(clk::PackPair(250, 250), 250 + 250 * 65536);
  struct Row {
    int low, high;
  } rows[] = {{0, 0}, {1088, 802}, {-96, 304}, {32767, -32768}};
  for (const Row& r : rows) {
    const std::int32_t packed = clk::PackPair(r.low, r.high);
    EXPECT_EQ(clk::LowOf(packed), r.low);
    EXPECT_EQ(clk::HighOf(packed), r.high);
  }
}

TEST(FrameSchedule, TickSkipRule) {
  clk::FrameState drawn;
  drawn.second = 10;
  drawn.drawnSecond = 10;
  drawn.minute = 5;
  drawn.cachedMinute = 5;
  struct Row {
    const char* name;
    bool forced;
    clk::FrameState state;
    bool expected;
  } rows[5] = {
      {"nothing changed", false, drawn, false},
      {"forced", false, drawn, true},
      {"next second", false, drawn, true},
      {"next second without second hand", false, drawn, false},
      {"hidden", false, drawn, false},
  };
  rows[1].forced = true;
  rows[2].state.second = 11;
  rows[3].state.second = 11;
  // Wanted and drawn option are switched off together, so the option itself is no change and the
  // new second has no hand to move.
  rows[3].state.secondOption = rows[3].state.drawnSecondOption = false;
  rows[4].state.visible = false;
  // Even a new minute causes no frame while the clock is hidden.
  rows[4].state.minute = 6;
  for (const Row& r : rows) EXPECT_EQ(clk::TickNeedsFrame(r.forced, r.state), r.expected) << r.name;

  clk::FrameState optionChanged = drawn;
  // Here just the wanted option changes. The second hand is still in the drawn picture, so a frame
  // is needed to remove it.
  optionChanged.secondOption = false;
  EXPECT_TRUE(clk::TickNeedsFrame(false, optionChanged));
  clk::FrameState minuteChanged = drawn;
  minuteChanged.minute = 6;
  EXPECT_TRUE(clk::TickNeedsFrame(false, minuteChanged));
}

}  // namespace
