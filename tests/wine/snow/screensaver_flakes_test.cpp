// The screensaver's flakes inside a stand-in screensaver window driven by its timer.
#include <gtest/gtest.h>

#include "system/settings_store.h"
#include "framework/subclass.h"
#include "snow/core/flake_names.h"
#include "snow/screensaver_flakes.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"

namespace {

// Hands the window's timer messages to the flakes, as the screensaver window does.
class TimerRelay : public fw::ControlSubclass {
 public:
  // Holds only a reference, so the flakes must outlive the relay; the tests declare them first and
  // so destroy them last.
  explicit TimerRelay(snow::ScreensaverFlakes& flakes) : flakes_(flakes) {}
  int ticks = 0;

 protected:
  LRESULT OnSubclassMessage(fw::Msg& m) override {
    // OnTimer gets the timer's id and says whether the message was its own. Only those it takes
    // are counted and end here; others go on to the window's own procedure.
    if (m.message == WM_TIMER && flakes_.OnTimer(m.wParam)) {
      ++ticks;
      return 0;
    }
    m.handled = false;
    return 0;
  }

 private:
  snow::ScreensaverFlakes& flakes_;
};

// The window is a popup without caption or border, so its client area is the full 600 x 400 that
// the flakes report as their area. It is shown without being activated.
class ScreensaverFlakesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ::CreateWindowExA(WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP, 100, 100, 600, 400, nullptr, nullptr,
                                nullptr, nullptr);
    ::ShowWindow(window_, SW_SHOWNA);
  }
  void TearDown() override { ::DestroyWindow(window_); }
  testsupport::SettingsSandbox sandbox_;
  HWND window_ = nullptr;
};

TEST_F(ScreensaverFlakesTest, TenGlassBallsByDefaultMovingInsideTheWindow) {
  snow::ScreensaverFlakes flakes{sys::Settings()};
  TimerRelay relay(flakes);
  ASSERT_TRUE(relay.Attach(window_));
  flakes.Start(window_);
  EXPECT_EQ(flakes.Count(), 10) << "the desktop's default of 15 is not the screensaver's";
  for (int i = 0; i < snow::kFlakesUsed; ++i) {
    HWND w = flakes.FlakeAt(i)->Hwnd();
    if (i < 10) {
      ASSERT_TRUE(::IsWindowVisible(w)) << i;
      EXPECT_EQ(flakes.FlakeAt(i)->SpriteId(), snow::FlakeResourceId("Glaskugel (24)"));
      EXPECT_EQ(flakes.FlakeAt(i)->BoundsWindow(), window_);
      EXPECT_NE(::GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD, 0);
      EXPECT_NE(::GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
      EXPECT_EQ(flakes.FlakeAt(i)->Motion().areaWidth, 600);
    } else {
      // A flake beyond the count may have no window at all, so a null handle passes as hidden.
      EXPECT_FALSE(w && ::IsWindowVisible(w)) << i;
    }
  }
  RECT before;
  ::GetWindowRect(flakes.FlakeAt(0)->Hwnd(), &before);
  // Waits for handled timer messages, not for a length of time, so a slow machine only takes
  // longer.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return relay.ticks >= 20; }, testsupport::kHangLimitMs));
  RECT after;
  ::GetWindowRect(flakes.FlakeAt(0)->Hwnd(), &after);
  EXPECT_TRUE(before.left != after.left || before.top != after.top);
  flakes.Stop();
  // Read after Stop: had a timer survived, the 100 ms of pumping would raise the number.
  int ticks = relay.ticks;
  testsupport::Pump(100);
  EXPECT_EQ(relay.ticks, ticks) << "the timer ends with the flakes";
  relay.Detach();
}

TEST_F(ScreensaverFlakesTest, StoredCountIsNotClampedModeComesFromTheIndex) {
  sys::Settings().PutInt("Flock", "cnt", 2);
  // The stored index and the stored name disagree here, so a Mode() of 2 shows that the index
  // decides.
  sys::Settings().PutInt("Flock", "fall_mode", 2);
  sys::Settings().PutString("Flock", "fall_mode_str", "Schneefall");
  sys::Settings().PutString("Flock", "FLC_NEU", "Fussball (24)");
  snow::ScreensaverFlakes flakes{sys::Settings()};
  flakes.Start(window_);
  EXPECT_EQ(flakes.Count(), 2);
  EXPECT_TRUE(::IsWindowVisible(flakes.FlakeAt(1)->Hwnd()));
  EXPECT_FALSE(flakes.FlakeAt(2)->Hwnd() && ::IsWindowVisible(flakes.FlakeAt(2)->Hwnd()));
  EXPECT_EQ(flakes.FlakeAt(0)->Mode(), 2);
  EXPECT_EQ(flakes.FlakeAt(0)->SpriteId(), snow::FlakeResourceId("Fussball (24)"));
}

// The black window may start left of or above the primary monitor's corner: the flakes move in
// its client area and are placed from the client area's corner on the screen.
TEST_F(ScreensaverFlakesTest, FlakesArePlacedFromTheWindowsClientCorner) {
  sys::Settings().PutInt("Flock", "fall_mode", 2);  // ping-pong stays inside the area
  // The second corner gives negative screen coordinates: a flake at lastX 50 must have its
  // window's left edge at -300 + 50 = -250.
  for (POINT corner : {POINT{100, 100}, POINT{-300, -200}}) {
    ::SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    snow::ScreensaverFlakes flakes{sys::Settings()};
    TimerRelay relay(flakes);
    ASSERT_TRUE(relay.Attach(window_));
    flakes.Start(window_);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return relay.ticks >= 20; }, testsupport::kHangLimitMs));
    for (int i = 0; i < flakes.Count(); ++i) {
      // No messages are dispatched in this loop, so no timer tick can move a flake between reading
      // its motion and its window.
      const snow::FlakeMotion& m = flakes.FlakeAt(i)->Motion();
      EXPECT_EQ(m.originX, corner.x) << i;
      EXPECT_EQ(m.originY, corner.y) << i;
      RECT r;
      ::GetWindowRect(flakes.FlakeAt(i)->Hwnd(), &r);
      EXPECT_EQ(r.left, corner.x + m.lastX) << i;
      EXPECT_EQ(r.top, corner.y + m.lastY) << i;
    }
    flakes.Stop();
    relay.Detach();
  }
}

TEST_F(ScreensaverFlakesTest, StoredFileOverTheLimitShowsFlocke4) {
  sys::Settings().PutInt("Flock", "cnt", 3);
  sys::Settings().PutString("Flock", "FLC_NEU", "Aus der Datei");
  // The picture is 49 wide, one more than the 48 checked below, so the flakes take the built-in
  // picture instead.
  sys::Settings().PutString("Flock", "Datei", GLIMMERFALL_FIXTURES "/snow/ring_49x48.png");
  snow::ScreensaverFlakes flakes{sys::Settings()};
  flakes.Start(window_);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(flakes.FlakeAt(i)->SpriteId(), snow::FlakeResourceId("Flocke 4")) << i;
    EXPECT_LE(flakes.FlakeAt(i)->SpriteWidth(), 48) << i;
  }
}

}  // namespace
