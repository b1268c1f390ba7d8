// Flake windows on a real desktop: styles, focus, moves and the sprites they show.
#include <gtest/gtest.h>

#include "framework/window_ref.h"
#include "imaging/layered.h"
#include "snow/flake.h"
#include "support/pump.h"

namespace {

using snow::Flake;

// A popup without a border, so its client area is the full width and height. It is not shown; the
// flakes just need its size and its handle as parent.
fw::OwnedWindow MakeBoundsWindow(int width, int height) {
  return fw::OwnedWindow(::CreateWindowExA(0, "STATIC", "bounds", WS_POPUP, 0, 0, width, height, nullptr,
                                           nullptr, ::GetModuleHandleA(nullptr), nullptr));
}

// Screen coordinates, also for a child window.
POINT TopLeft(HWND hwnd) {
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  return POINT{r.left, r.top};
}

TEST(FlakeWindow, StylesFollowSimpleAndBounds) {
  fw::OwnedWindow bounds = MakeBoundsWindow(320, 200);
  ASSERT_TRUE(bounds.Hwnd());
  struct Case {
    bool simple, bounded;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "simple " << c.simple << ", bounded " << c.bounded);
    Flake flake;
    // Both settings are made before EnsureWindow, so that the window is created with them.
    flake.SetSimple(c.simple);
    if (c.bounded) flake.SetBoundsWindow(bounds.Hwnd());
    flake.EnsureWindow();
    ASSERT_TRUE(flake.Hwnd());
    const LONG_PTR style = flake.Style();
    const LONG_PTR ex = flake.ExStyle();
    // WS_CAPTION includes WS_BORDER, so this also rules out a thin frame.
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), 0);
    // A disabled window receives no mouse or keyboard input.
    EXPECT_NE(style & WS_DISABLED, 0);
    EXPECT_EQ((style & WS_CHILD) != 0, c.bounded);
    EXPECT_NE(ex & WS_EX_TOOLWINDOW, 0);
    // Only the flakes that are not simple carry the transparent style, with or without a bounds
    // window.
    EXPECT_EQ((ex & WS_EX_TRANSPARENT) != 0, !c.simple);
    EXPECT_EQ(flake.Layered(), imaging::LayeredAvailable());
    // EnsureWindow creates the window but does not show it; that is left to SetVisible.
    EXPECT_FALSE(flake.IsVisible());
    EXPECT_FALSE(flake.IsActive());
    if (c.bounded) {
      EXPECT_EQ(flake.Motion().areaWidth, 320);
      EXPECT_EQ(flake.Motion().areaHeight, 200);
    } else {
      // Without a bounds window the flake moves over the virtual screen, which spans all monitors.
      EXPECT_EQ(flake.Motion().areaWidth, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
      EXPECT_EQ(flake.Motion().areaHeight, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    }
  }
}

TEST(FlakeWindow, ShowingAndMovingNeverTakesTheFocus) {
  // This may well be null in a test process. What counts is that it is the same afterwards.
  const HWND activeBefore = ::GetActiveWindow();
  Flake flake;
  flake.SetVisible(true);
  ASSERT_TRUE(flake.Hwnd());
  EXPECT_TRUE(flake.IsActive());
  EXPECT_TRUE(flake.IsVisible());
  flake.SetSpriteResource(228, 1.0f);
  for (int i = 0; i < 20; ++i) flake.Step(5.0);
  // Handles the messages still waiting, so that a late activation would show in the checks below.
  testsupport::Pump(50);
  EXPECT_EQ(::GetActiveWindow(), activeBefore);
  EXPECT_NE(::GetActiveWindow(), flake.Hwnd());
  EXPECT_NE(::GetForegroundWindow(), flake.Hwnd());
  EXPECT_NE(::GetFocus(), flake.Hwnd());
  // The window stands where the motion last put it.
  const POINT at = TopLeft(flake.Hwnd());
  EXPECT_EQ(at.x, flake.Motion().lastX);
  EXPECT_EQ(at.y, flake.Motion().lastY);

  flake.SetVisible(false);
  EXPECT_FALSE(flake.IsActive());
  EXPECT_FALSE(flake.IsVisible());
  flake.Step(5.0);  // hidden: stands still
  const POINT still = TopLeft(flake.Hwnd());
  EXPECT_EQ(still.x, at.x);
  EXPECT_EQ(still.y, at.y);
}

// Neither a step nor hiding may create the window; Hwnd() stays null until EnsureWindow or
// SetVisible(true) is called.
TEST(FlakeWindow, WithoutAWindowNothingMoves) {
  Flake flake;
  flake.Step(5.0);
  EXPECT_EQ(flake.Hwnd(), nullptr);
  EXPECT_FALSE(flake.IsActive());
  flake.SetVisible(false);
  EXPECT_EQ(flake.Hwnd(), nullptr);
}

TEST(FlakeSprite, SameResourceAgainIsNotDecodedAgain) {
  if (!imaging::LayeredAvailable()) GTEST_SKIP() << "Expected skip: no layered windows";
  Flake flake;
  flake.SetVisible(true);
  flake.SetSpriteResource(228, 1.0f);
  EXPECT_EQ(flake.SpriteId(), 228);
  EXPECT_EQ(flake.SpriteWidth(), 24);
  EXPECT_EQ(flake.HalfWidth(), 12);
  EXPECT_EQ(flake.HalfHeight(), 12);
  EXPECT_NE(flake.ExStyle() & WS_EX_LAYERED, 0);

  // Presenting a sprite parks the window off screen; a repeated choice must leave it alone.
  ::SetWindowPos(flake.Hwnd(), nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  flake.SetSpriteResource(228, 1.0f);
  EXPECT_EQ(TopLeft(flake.Hwnd()).x, 100);

  // The counter-check: another id is decoded and presented, which is seen in the new size and in
  // the negative x. Without it, the unchanged x of 100 above would prove little.
  flake.SetSpriteResource(230, 1.0f);
  EXPECT_EQ(flake.SpriteWidth(), 32);
  EXPECT_EQ(flake.HalfHeight(), 16);
  EXPECT_LT(TopLeft(flake.Hwnd()).x, 0);
}

// Ids 0 and 1 are not looked up as pictures here: the flake takes the id and drops WS_EX_LAYERED.
// Choosing 238 again has to bring the style back, although the same sprite was shown before.
TEST(FlakeSprite, IdsZeroAndOneLeaveLayeredMode) {
  if (!imaging::LayeredAvailable()) GTEST_SKIP() << "Expected skip: no layered windows";
  for (int id : {0, 1}) {
    Flake flake;
    flake.SetVisible(true);
    flake.SetSpriteResource(238, 1.0f);
    ASSERT_NE(flake.ExStyle() & WS_EX_LAYERED, 0);
    flake.SetSpriteResource(id, 1.0f);
    EXPECT_EQ(flake.SpriteId(), id);
    EXPECT_EQ(flake.ExStyle() & WS_EX_LAYERED, 0) << "id " << id;
    flake.SetSpriteResource(238, 1.0f);  // and back
    EXPECT_NE(flake.ExStyle() & WS_EX_LAYERED, 0) << "id " << id;
  }
}

// A simple flake takes neither a resource nor a file. The same file is accepted in
// ChosenFileSurvivesARestart, so the refusal comes from the simple mode and not from the picture.
// The width stays at 2 pixels.
TEST(FlakeSprite, SimpleFlakeKeepsItsShape) {
  Flake flake;
  flake.SetSimple(true);
  flake.SetVisible(true);
  flake.SetSpriteResource(228, 1.0f);
  EXPECT_FALSE(flake.SetSpriteFile(GLIMMERFALL_FIXTURES "/snow/ring_48x48.png", 1.0f));
  EXPECT_NE(flake.SpriteId(), 228);
  EXPECT_EQ(flake.SpriteWidth(), 2);
}

TEST(FlakeSprite, RegionShapeIsTheWhiteKeyedBitmap) {
  Flake flake;
  flake.SetVisible(true);
  flake.ApplyRegionSprite();
  RECT r{};
  ::GetWindowRect(flake.Hwnd(), &r);
  EXPECT_EQ(r.right - r.left, 5);
  EXPECT_EQ(r.bottom - r.top, 5);
  // Half of 5 is rounded down to 2, which is also the index of the middle pixel.
  EXPECT_EQ(flake.HalfWidth(), 2);
  EXPECT_EQ(flake.HalfHeight(), 2);

  // GetWindowRgn copies into a region that has to exist already, hence the empty one. The copy
  // belongs to the test, which deletes it at the end.
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  // ERROR is also the answer for a window without a region, so this fails if no shape was set.
  ASSERT_NE(::GetWindowRgn(flake.Hwnd(), region), ERROR);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{2, 2, true}, {2, 0, true}, {0, 2, true}, {1, 1, true}, {4, 2, true},
               {0, 0, false}, {1, 0, false}, {4, 4, false}, {0, 4, false}, {3, 4, false}};
  // The points are relative to the window's top left corner. The middle of the top row (2, 0)
  // belongs to the shape, while its neighbour (1, 0) and the tested corners do not.
  for (const Case& c : cases)
    EXPECT_EQ(::PtInRegion(region, c.x, c.y) != FALSE, c.inside) << "(" << c.x << ", " << c.y << ")";
  ::DeleteObject(region);
}

}  // namespace
