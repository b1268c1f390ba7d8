/*
 * Pins the arithmetic behind a ticker bar that docks to a screen edge, without needing a window. A
 * drag past the threshold leads to an edge under the cursor, a proposed rectangle, and a size
 * applied again after the shell has moved it; sliding, buttons and borders work on the resulting
 * box. Boxes are left, top, right, bottom, with right and bottom just outside. Edges are bits, so
 * they can be combined into a mask.
 */
#include "ticker/core/dock_geometry.h"

#include <gtest/gtest.h>

namespace {

using ticker::Box;

TEST(TickerDockGeometry, EdgeUnderCursor) {
  const Box desktop{0, 0, 1280, 1024};
  struct Row {
    // An edge catches the cursor at less than 10 pixels: 9 docks and 10 floats. The edge is picked
    // first, sides before top and bottom, and only then compared with the allowed mask. That is
    // why a corner floats when the sides are not allowed, although the top edge is near as well.
    int x, y, allowed, expected;
  } rows[] = {
      {640, 5, ticker::kTopAndBottom, ticker::kEdgeTop},
      {640, 9, ticker::kTopAndBottom, ticker::kEdgeTop},
      {640, 10, ticker::kTopAndBottom, ticker::kEdgeFloat},
      {640, 1015, ticker::kTopAndBottom, ticker::kEdgeBottom},  // 1024 - 1015 = 9
      {640, 1014, ticker::kTopAndBottom, ticker::kEdgeFloat},
      {640, 500, ticker::kTopAndBottom, ticker::kEdgeFloat},
      // Near the sides the bar floats: those edges are not allowed.
      {3, 500, ticker::kTopAndBottom, ticker::kEdgeFloat},
      {1275, 500, ticker::kTopAndBottom, ticker::kEdgeFloat},
      // The left edge wins over the top one in the corner, so the corner floats too.
      {3, 3, ticker::kTopAndBottom, ticker::kEdgeFloat},
      {3, 3, 15, ticker::kEdgeLeft},
      {1275, 500, 15, ticker::kEdgeRight},
      {1275, 1020, 15, ticker::kEdgeRight},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ticker::EdgeUnderCursor(desktop, row.x, row.y, row.allowed), row.expected)
        << row.x << "," << row.y << " allowed " << row.allowed;
  // A desktop that does not start at 0.
  EXPECT_EQ(ticker::EdgeUnderCursor(Box{100, 50, 900, 650}, 500, 55, 12), ticker::kEdgeTop);
  // A cursor above the desktop, here 5 against a top of 50, still counts as the top edge.
  EXPECT_EQ(ticker::EdgeUnderCursor(Box{100, 50, 900, 650}, 500, 5, 12), ticker::kEdgeTop);
}

TEST(TickerDockGeometry, ShellEdgeCodes) {
  // These are the edge numbers of the Windows app bar messages, which differ from the bits used
  // here; a floating bar has none and gives -1.
  EXPECT_EQ(ticker::ShellEdge(ticker::kEdgeLeft), 0);
  EXPECT_EQ(ticker::ShellEdge(ticker::kEdgeTop), 1);
  EXPECT_EQ(ticker::ShellEdge(ticker::kEdgeRight), 2);
  EXPECT_EQ(ticker::ShellEdge(ticker::kEdgeBottom), 3);
  EXPECT_EQ(ticker::ShellEdge(ticker::kEdgeFloat), -1);
}

TEST(TickerDockGeometry, ProposalAndReappliedSize) {
  const Box d{0, 0, 1280, 1024};
  // A docked bar takes the full length of its edge, and only the size across it is used: height
  // for top and bottom, width for the sides. At the bottom that is 1024 - 22 = 1002, at the right
  // 1280 - 300 = 980.
  EXPECT_EQ(ticker::ProposeDockRect(d, ticker::kEdgeTop, 300, 22), (Box{0, 0, 1280, 22}));
  EXPECT_EQ(ticker::ProposeDockRect(d, ticker::kEdgeBottom, 300, 22), (Box{0, 1002, 1280, 1024}));
  EXPECT_EQ(ticker::ProposeDockRect(d, ticker::kEdgeLeft, 300, 22), (Box{0, 0, 300, 1024}));
  EXPECT_EQ(ticker::ProposeDockRect(d, ticker::kEdgeRight, 300, 22), (Box{980, 0, 1280, 1024}));
  // The shell pushed a top bar below another one: the height is kept from the new top.
  EXPECT_EQ(ticker::ReapplySize(Box{0, 30, 1280, 40}, ticker::kEdgeTop, 300, 22), (Box{0, 30, 1280, 52}));
  // For a bottom bar the lower edge is the fixed one, so the top becomes 1000 - 22 = 978.
  EXPECT_EQ(ticker::ReapplySize(Box{0, 990, 1280, 1000}, ticker::kEdgeBottom, 300, 22), (Box{0, 978, 1280, 1000}));
}

TEST(TickerDockGeometry, SlideTravelPerEdge) {
  // The bar moves by its size less 2 pixels (22 gives 20, 300 gives 298), so a 2-pixel line stays
  // on the screen. Showing is the same way back with the sign turned.
  struct Row {
    int edge;
    bool show;
    int dx, dy;
  } rows[] = {
      {ticker::kEdgeTop, false, 0, -20},   {ticker::kEdgeTop, true, 0, 20},
      {ticker::kEdgeBottom, false, 0, 20}, {ticker::kEdgeBottom, true, 0, -20},
      {ticker::kEdgeLeft, false, -298, 0}, {ticker::kEdgeLeft, true, 298, 0},
      {ticker::kEdgeRight, false, 298, 0}, {ticker::kEdgeRight, true, -298, 0},
      {ticker::kEdgeFloat, false, 0, 0},
  };
  for (const Row& row : rows) {
    ticker::Travel t = ticker::SlideTravel(row.edge, 300, 22, row.show);
    EXPECT_EQ(t.dx, row.dx) << row.edge << " " << row.show;
    EXPECT_EQ(t.dy, row.dy) << row.edge << " " << row.show;
  }
  const Box start{0, 0, 1280, 22};
  const ticker::Travel out = ticker::SlideTravel(ticker::kEdgeTop, 1280, 22, false);
  EXPECT_EQ(ticker::SlideFrame(start, out, 0, 400), start);
  // The offset is travel times elapsed time over duration: -20 * 200 / 400 = -10.
  EXPECT_EQ(ticker::SlideFrame(start, out, 200, 400), (Box{0, -10, 1280, 12}));
  EXPECT_EQ(ticker::SlideFrame(start, out, 399, 400), (Box{0, -19, 1280, 3}));  // -19.95 truncated
  EXPECT_EQ(ticker::SlideFrame(start, out, 400, 400), (Box{0, -20, 1280, 2}));
  // Time past the end is held at the full travel, so a late timer tick cannot push the bar further
  // out.
  EXPECT_EQ(ticker::SlideFrame(start, out, 900, 400), (Box{0, -20, 1280, 2}));
}

TEST(TickerDockGeometry, DragThreshold) {
  // Each axis is checked alone and must exceed 2 pixels; 2 on both at once is still a click.
  EXPECT_FALSE(ticker::StartsDrag(100, 100, 102, 98));
  EXPECT_FALSE(ticker::StartsDrag(100, 100, 98, 102));
  EXPECT_TRUE(ticker::StartsDrag(100, 100, 103, 100));
  EXPECT_TRUE(ticker::StartsDrag(100, 100, 100, 97));
}

TEST(TickerDockGeometry, BarHeights) {
  // Heights are held between 20 and 64, the same limits as the first and last size command.
  EXPECT_EQ(ticker::ClampBarHeight(100), 64);
  EXPECT_EQ(ticker::ClampBarHeight(5), 20);
  EXPECT_EQ(ticker::ClampBarHeight(22), 22);
  EXPECT_EQ(ticker::HeightOfSizeCommand(9001), 20);
  // Commands go up in steps of 2 pixels from 20 at 9001: 20 + 2 * 5 = 30.
  EXPECT_EQ(ticker::HeightOfSizeCommand(9006), 30);
  EXPECT_EQ(ticker::HeightOfSizeCommand(9023), 64);
  EXPECT_EQ(ticker::SizeCommandOfHeight(30), 9006);
  // An odd height, or one beyond 64, belongs to no command and gives 0.
  EXPECT_EQ(ticker::SizeCommandOfHeight(31), 0);
  EXPECT_EQ(ticker::SizeCommandOfHeight(66), 0);
}

TEST(TickerDockGeometry, ButtonAndStripLayout) {
  // A 22-pixel client area 1000 wide with two buttons on the left and three on the right.
  EXPECT_EQ(ticker::LeftButtonBox(0, 22), (Box{0, 2, 23, 20}));
  // Buttons repeat every 24 pixels. A left one is 23 wide and leaves a pixel free behind it, while
  // the right ones fill their whole step.
  EXPECT_EQ(ticker::LeftButtonBox(1, 22), (Box{24, 2, 47, 20}));
  EXPECT_EQ(ticker::RightButtonBox(0, 1000, 22), (Box{976, 2, 1000, 20}));
  EXPECT_EQ(ticker::RightButtonBox(2, 1000, 22), (Box{928, 2, 952, 20}));
  // The strip takes what the buttons leave: from 2 * 24 = 48 to 1000 - 3 * 24 = 928, inset 3
  // pixels at top and bottom.
  EXPECT_EQ(ticker::StripBox(2, 3, 1000, 22), (Box{48, 3, 928, 19}));
}

TEST(TickerDockGeometry, BorderUnderAPointOfAThinFramedBar) {
  const Box bar{0, 0, 1280, 22};
  // The border is 4 pixels deep and lies inside the bar, so rows 18 to 21 are the bottom and 22 is
  // already outside. In a corner both bits are set.
  struct Row {
    int x, y, expected;
  } rows[] = {
      {640, 21, ticker::kEdgeBottom}, {640, 18, ticker::kEdgeBottom}, {640, 17, 0},
      {640, 0, ticker::kEdgeTop},     {640, 3, ticker::kEdgeTop},     {640, 4, 0},
      {0, 11, ticker::kEdgeLeft},     {1279, 11, ticker::kEdgeRight}, {1276, 11, ticker::kEdgeRight},
      {1275, 11, 0},
      {1279, 21, ticker::kEdgeRight | ticker::kEdgeBottom},  // a corner
      {640, 22, 0},  {-1, 11, 0},  // outside
  };
  for (const Row& r : rows) EXPECT_EQ(ticker::BorderAt(bar, r.x, r.y, 4), r.expected) << r.x << "," << r.y;
}

TEST(TickerDockGeometry, DefaultHeightAndButtonStepFollowTheDpi) {
  // Both values scale from 96 dpi, 22 for the height and 24 for the step. The height is then
  // rounded, made even and held to the largest size, while the step has no such limit.
  struct Row {
    int dpi, height, step;
  } rows[] = {
      {96, 22, 24},   // as at every 96-dpi screen
      {120, 28, 30},  // 27.5 rounds to 28
      {144, 34, 36},  // 33, made even for the size menu
      {192, 44, 48},
      {288, 64, 72},  // 66 is above the largest height
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ticker::DefaultBarHeight(r.dpi), r.height) << r.dpi;
    // The default must be a height that a size command can name.
    EXPECT_NE(ticker::SizeCommandOfHeight(ticker::DefaultBarHeight(r.dpi)), 0) << r.dpi;
    EXPECT_EQ(ticker::ButtonStep(r.dpi), r.step) << r.dpi;
  }
  // At 192 dpi on a 44-pixel bar: buttons twice as wide, the strip between them.
  EXPECT_EQ(ticker::LeftButtonBox(1, 40, 48), (Box{48, 2, 95, 38}));
  EXPECT_EQ(ticker::RightButtonBox(0, 1000, 40, 48), (Box{952, 2, 1000, 38}));
  // With a step of 48 the strip runs from 2 * 48 = 96 to 1000 - 3 * 48 = 856; the insets of 2 and
  // 3 pixels do not grow with it.
  EXPECT_EQ(ticker::StripBox(2, 3, 1000, 40, 48), (Box{96, 3, 856, 37}));
}

}  // namespace
