/*
 * Checks the arithmetic of the drawn clock face in whole pixels, then the decisions about which
 * hands to redraw. The client size gives a centre and radii, and PointAt turns a dial position and
 * a fraction of the radius into a pixel. Hand outlines and tick marks are checked against PointAt
 * or against fixed points. The HandUpdates tests need no geometry: they compare the last time with
 * the present one and expect a list of strokes or a set of flags.
 */
#include "clock/core/face_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "clock/core/hand_updates.h"

namespace {

using clk::HandKind;
using clk::Point;

// Halves are rounded down, 193 / 2 = 96. A geometry that was never filled in must report that it
// is not computed.
TEST(FaceGeometry, CentreAndRadiiFromClientSize) {
  const clk::FaceGeometry g = clk::ComputeGeometry(193, 100);
  EXPECT_EQ(g.centreX, 96);
  EXPECT_EQ(g.centreY, 50);
  EXPECT_EQ(g.radiusX, 96);
  EXPECT_EQ(g.radiusY, 50);
  EXPECT_FALSE(clk::FaceGeometry{}.Computed());
}

// Positions count sixtieths of a turn clockwise from 12 o'clock, so one step is 6 degrees and
// position 6 lies at 6 x 6 - 90 = -54 degrees. Values below 0 or from 60 up wrap around.
TEST(FaceGeometry, PointsOnTheDial) {
  const clk::FaceGeometry g = clk::ComputeGeometry(200, 200);
  struct Row {
    int position;
    double fraction;
    Point expected;
  } rows[] = {
      // Up and left the half added before truncating toward zero lands one pixel inside.
      {0, 1.0, {100, 1}},      // 12 o'clock
      {15, 1.0, {200, 100}},   // 3 o'clock
      {30, 0.5, {100, 150}},   // 6 o'clock, half way
      {45, 1.0, {1, 100}},     // 9 o'clock
      {60, 1.0, {100, 1}},     // wraps
      {-15, 1.0, {1, 100}},
      // cos(-54 deg) x 90 = 52.9 -> 53; sin x 90 = -72.8 + 0.5 truncates toward zero to -72.
      {6, 0.9, {153, 28}},
      // Left of the centre: -52.9 + 0.5 -> -52.
      {54, 0.9, {48, 28}},
  };
  for (const Row& r : rows) {
    const Point p = clk::PointAt(g, r.position, r.fraction);
    EXPECT_EQ(p, r.expected) << "position " << r.position << " fraction " << r.fraction << " gave (" << p.x << ", "
                             << p.y << ")";
  }
}

// The position is hour x 5 + minute / 12 in whole numbers: 3:11 stays at 15, 3:12 gives 16 and
// 3:59 gives 15 + 4 = 19.
TEST(FaceGeometry, HourHandCreepsEveryTwelveMinutes) {
  const clk::FaceGeometry g = clk::ComputeGeometry(200, 200);
  struct Row {
    int minute;
    int tipPosition;
  } rows[] = {{0, 15}, {11, 15}, {12, 16}, {59, 19}};
  for (const Row& r : rows) {
    const clk::HandOutline hand = clk::HandShape(g, 3, HandKind::Hour, r.minute);
    ASSERT_EQ(hand.count, 4);
    // The outline is a thin kite: point 2 is the tip, point 0 the tail half a turn (30 positions)
    // away, and points 1 and 3 the flanks a quarter turn to either side.
    EXPECT_EQ(hand.points[2], clk::PointAt(g, r.tipPosition, 0.5)) << "3:" << r.minute;
    EXPECT_EQ(hand.points[0], clk::PointAt(g, r.tipPosition + 30, 0.1)) << "3:" << r.minute;
    EXPECT_EQ(hand.points[1], clk::PointAt(g, r.tipPosition + 15, 0.05)) << "3:" << r.minute;
    EXPECT_EQ(hand.points[3], clk::PointAt(g, r.tipPosition - 15, 0.05)) << "3:" << r.minute;
  }
  // 3:00 points straight right.
  EXPECT_EQ(clk::HandShape(g, 3, HandKind::Hour, 0).points[2], (Point{150, 100}));
}

TEST(FaceGeometry, MinuteAndSecondHands) {
  const clk::FaceGeometry g = clk::ComputeGeometry(200, 200);
  const clk::HandOutline minute = clk::HandShape(g, 30, HandKind::Minute, 0);
  ASSERT_EQ(minute.count, 4);
  EXPECT_EQ(minute.points[2], (Point{100, 170}));
  // Ten pixels up from the centre is -10 + 0.5, which truncates to -9, so the tail ends at 91 and
  // not 90.
  EXPECT_EQ(minute.points[0], (Point{100, 91}));  // the short tail beyond the centre
  const clk::HandOutline second = clk::HandShape(g, 45, HandKind::Second, 0);
  // The second hand is a plain line from the centre to its tip, so there are two points and no
  // tail.
  ASSERT_EQ(second.count, 2);
  EXPECT_EQ(second.points[0], (Point{100, 100}));
  EXPECT_EQ(second.points[1], (Point{21, 100}));
}

// The offset comes from the radius, not the size, and is cut to whole pixels: 134 pixels give
// radius 67 and offset 1, 132 give 66 and offset 0.
TEST(FaceGeometry, ShadowOffsets) {
  struct Row {
    int size;
    int offset;
  } rows[] = {{200, 1}, {64, 0}, {192, 1}, {512, 3}, {134, 1}, {132, 0}};
  for (const Row& r : rows)
    EXPECT_EQ(clk::ShadowOffset(clk::ComputeGeometry(r.size, r.size).radiusY), r.offset) << r.size << " pixels";
}

TEST(FaceGeometry, TickMarks) {
  const clk::FaceGeometry g = clk::ComputeGeometry(200, 200);
  const auto marks = clk::TickMarkCentres(g);
  // Twelve hour marks of three points each and 48 minute marks of one make 84. Because of the
  // triples an index is not a dial position: minute 1 is found at index 3.
  ASSERT_EQ(marks.size(), 12u * 3 + 48);
  EXPECT_EQ(marks[0], (Point{100, 11}));  // 12 o'clock at 0.9, 0.95, 0.85
  EXPECT_EQ(marks[1], (Point{100, 6}));
  EXPECT_EQ(marks[2], (Point{100, 16}));
  EXPECT_EQ(marks[3], clk::PointAt(g, 1, 0.9));  // a minute mark: one only
  EXPECT_EQ(marks[4], clk::PointAt(g, 2, 0.9));
}

using clk::HandStroke;
using clk::HandTime;

// A stroke with false erases a hand at its old position, one with true draws it at the new one.
// The order matters: erasing runs from second to hour and drawing from hour to second, so the
// second hand ends up on top. A new minute redraws the hour hand even within the same hour, since
// it creeps along with the minutes.
TEST(HandUpdates, Plans) {
  const clk::ShownHands all;
  const clk::ShownHands noSecond{true, true, false};
  const clk::ShownHands onlyMinute{false, true, false};
  struct Row {
    const char* name;
    HandTime last, now;
    clk::ShownHands shown;
    bool full;
    std::vector<HandStroke> expected;
  } rows[] = {
      {"full draws what is shown", {1, 2, 3}, {4, 5, 6}, all, true,
       {{HandKind::Hour, 4, true}, {HandKind::Minute, 5, true}, {HandKind::Second, 6, true}}},
      {"full without second hand", {1, 2, 3}, {4, 5, 6}, noSecond, true,
       {{HandKind::Hour, 4, true}, {HandKind::Minute, 5, true}}},
      {"same minute moves the second hand only", {10, 30, 44}, {10, 30, 45}, all, false,
       {{HandKind::Second, 44, false}, {HandKind::Second, 45, true}}},
      {"same minute without second hand does nothing", {10, 30, 44}, {10, 30, 45}, noSecond, false, {}},
      {"new minute erases old, draws new", {10, 30, 59}, {10, 31, 0}, all, false,
       {{HandKind::Second, 59, false},
        {HandKind::Minute, 30, false},
        {HandKind::Hour, 10, false},
        {HandKind::Hour, 10, true},
        {HandKind::Minute, 31, true},
        {HandKind::Second, 0, true}}},
      {"hidden hands are left alone", {10, 30, 59}, {11, 0, 0}, onlyMinute, false,
       {{HandKind::Minute, 30, false}, {HandKind::Minute, 0, true}}},
  };
  for (const Row& r : rows) {
    const clk::HandStrokes plan = clk::PlanHandUpdate(r.last, r.now, r.shown, r.full);
    EXPECT_EQ(std::vector<HandStroke>(plan.begin(), plan.end()), r.expected) << r.name;
  }
}

// A new minute or hour asks for a full repaint whether or not the second hand is shown. The other
// two flags share out any change of time: with a second hand the hands are drawn, without one the
// time is just stored. So repaintAll and storeOnly can both be set.
TEST(HandUpdates, OverlayTick) {
  struct Row {
    const char* name;
    HandTime seen, now;
    bool secondShown;
    bool repaintAll, drawHands, storeOnly;
  } rows[] = {
      {"nothing changed", {1, 2, 3}, {1, 2, 3}, true, false, false, false},
      {"next second", {1, 2, 3}, {1, 2, 4}, true, false, true, false},
      {"next second, no second hand: the overlay stays", {1, 2, 3}, {1, 2, 4}, false, false, false, true},
      {"next minute repaints", {1, 2, 59}, {1, 3, 0}, true, true, true, false},
      {"next minute without second hand repaints too", {1, 2, 59}, {1, 3, 0}, false, true, false, true},
      {"next hour", {1, 59, 59}, {2, 0, 0}, true, true, true, false},
  };
  for (const Row& r : rows) {
    const clk::OverlayTick t = clk::DecideOverlayTick(r.seen, r.now, r.secondShown);
    EXPECT_EQ(t.repaintAll, r.repaintAll) << r.name;
    EXPECT_EQ(t.drawHands, r.drawHands) << r.name;
    EXPECT_EQ(t.storeOnly, r.storeOnly) << r.name;
  }
}

}  // namespace
