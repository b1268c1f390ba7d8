// The desktop snow beside a full-screen program: a window whose client area covers the monitor
// hides the flakes there within a tick, and they come back when it goes; a maximised window
// with a caption covers nothing; with "Bei Vollbild pausieren" off the flakes stay.
//
// On one monitor; two_monitors_test.cpp has the same on two.
#include <gtest/gtest.h>

#include "snow/snow_field.h"
#include "snow/tick_when.h"
#include "snow/visible_flakes.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using testsupport::Pump;
using testsupport::PumpUntil;
using testsupport::TickWhen;
using testsupport::VisibleFlakes;

RECT PrimaryMonitor() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoA(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcMonitor;
}

// A window in the foreground: borderless over the whole monitor, or maximised with a caption.
class ForegroundWindow {
 public:
  explicit ForegroundWindow(bool fullScreen) {
    const RECT m = PrimaryMonitor();
    const DWORD style = fullScreen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
    hwnd_ = ::CreateWindowExA(0, "STATIC", "Vollbild", style, m.left, m.top, m.right - m.left, m.bottom - m.top,
                              nullptr, nullptr, nullptr, nullptr);
    ::ShowWindow(hwnd_, fullScreen ? SW_SHOW : SW_SHOWMAXIMIZED);
    ::SetForegroundWindow(hwnd_);
  }
  ~ForegroundWindow() { Close(); }
  void Close() {
    if (hwnd_) ::DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  HWND Hwnd() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

class FullScreenPauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::GetSystemMetrics(SM_CMONITORS) != 1) GTEST_SKIP() << "Expected skip: one monitor only (see the TwoMonitors suite)";
  }
  // Started with all 15 flakes in view.
  void Start() {
    field_.Start();
    ASSERT_TRUE(PumpUntil([&] { return field_.Ticks() >= 3 && VisibleFlakes(field_) == 15; }));
  }
  bool AwaitTicks(long ticks) {
    const long until = field_.Ticks() + ticks;
    return PumpUntil([&] { return field_.Ticks() >= until; });
  }

  testsupport::SettingsSandbox sandbox_;
  snow::SnowField field_{sys::Settings()};
};

TEST_F(FullScreenPauseTest, FullScreenWindowHidesTheFlakesWithinATickAndClosingBringsThemBack) {
  Start();
  EXPECT_TRUE(field_.FullScreenPause()) << "on when nothing is stored";
  ForegroundWindow window(true);
  ASSERT_EQ(::GetForegroundWindow(), window.Hwnd());
  const long shownAt = field_.Ticks();
  const long hiddenAt = TickWhen(field_, [&] { return VisibleFlakes(field_) == 0; });
  ASSERT_GE(hiddenAt, 0);
  // The tick running when the window came may have asked before it; the next one hides.
  EXPECT_LE(hiddenAt - shownAt, 2);
  EXPECT_EQ(field_.CoveredMonitors(), 1u);

  // Hidden flakes go on moving: they come back elsewhere than they were hidden. Each is
  // compared by place, not by height: one that fell off the bottom meanwhile starts again above.
  RECT before[15];
  for (int i = 0; i < 15; ++i) ::GetWindowRect(field_.FlakeAt(i)->Hwnd(), &before[i]);
  ASSERT_TRUE(AwaitTicks(20));
  EXPECT_EQ(VisibleFlakes(field_), 0) << "nothing shows them while the window covers the monitor";
  window.Close();
  const long closedAt = field_.Ticks();
  const long backAt = TickWhen(field_, [&] { return VisibleFlakes(field_) == 15; });
  ASSERT_GE(backAt, 0);
  EXPECT_LE(backAt - closedAt, 2);
  EXPECT_EQ(field_.CoveredMonitors(), 0u);
  for (int i = 0; i < 15; ++i) {
    RECT after;
    ::GetWindowRect(field_.FlakeAt(i)->Hwnd(), &after);
    EXPECT_TRUE(after.left != before[i].left || after.top != before[i].top) << "flake " << i << " shown where it was hidden";
  }
}

TEST_F(FullScreenPauseTest, MaximisedWindowWithACaptionCoversNothing) {
  Start();
  ForegroundWindow window(false);
  ASSERT_EQ(::GetForegroundWindow(), window.Hwnd());
  RECT client;
  ::GetClientRect(window.Hwnd(), &client);
  const RECT m = PrimaryMonitor();
  ASSERT_LT(client.bottom - client.top, m.bottom - m.top) << "the caption takes its part";
  ASSERT_TRUE(AwaitTicks(5));
  EXPECT_EQ(VisibleFlakes(field_), 15);
  EXPECT_EQ(field_.CoveredMonitors(), 0u);
}

TEST_F(FullScreenPauseTest, BoxOffKeepsTheFlakesAndBringsHiddenOnesBack) {
  Start();
  ForegroundWindow window(true);
  ASSERT_TRUE(PumpUntil([&] { return VisibleFlakes(field_) == 0; }));
  field_.SetFullScreenPause(false);
  EXPECT_EQ(sys::Settings().GetString("Flock", "vollbild_pause", ""), "0");
  ASSERT_TRUE(PumpUntil([&] { return VisibleFlakes(field_) == 15; }));
  ASSERT_TRUE(AwaitTicks(20));
  EXPECT_EQ(VisibleFlakes(field_), 15);
  EXPECT_EQ(field_.CoveredMonitors(), 0u);

  // Stored off, the field starts with it off.
  field_.Stop();
  field_.Start();
  EXPECT_FALSE(field_.FullScreenPause());
  ASSERT_TRUE(AwaitTicks(10));
  EXPECT_EQ(VisibleFlakes(field_), 15);
}

TEST_F(FullScreenPauseTest, SwitchingTheSnowOnUnderAFullScreenWindowShowsNoFlake) {
  Start();
  ForegroundWindow window(true);
  ASSERT_TRUE(PumpUntil([&] { return VisibleFlakes(field_) == 0; }));
  field_.SetRun(snow::kRunOff);
  field_.SetRun(snow::kRunOn);
  field_.SetCount(20);
  for (int i = 0; i < 15; ++i)
    EXPECT_FALSE(::IsWindowVisible(field_.FlakeAt(i)->Hwnd())) << i << ": the page's show calls leave it hidden";
  // The five new ones were never on a monitor yet: the next tick finds them there.
  ASSERT_TRUE(AwaitTicks(2));
  EXPECT_EQ(VisibleFlakes(field_), 0);
  window.Close();
  ASSERT_TRUE(PumpUntil([&] { return VisibleFlakes(field_) == 20; }));
}

}  // namespace
