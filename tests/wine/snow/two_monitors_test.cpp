// The desktop snow on two monitors, the second one right or left of the primary (the test
// script runs these suites on such a display in both arrangements; elsewhere they are skipped):
// flakes fall on both; a full-screen window on one monitor hides that monitor's flakes within a
// tick while the other monitor's keep falling; closing it brings them back; with "Bei Vollbild
// pausieren" off they all stay.
#include <gtest/gtest.h>

#include <vector>

#include "framework/screen.h"
#include "snow/snow_field.h"
#include "snow/tick_when.h"
#include "snow/visible_flakes.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using testsupport::PumpUntil;
using testsupport::TickWhen;
using testsupport::VisibleFlakes;

std::vector<RECT> Monitors() {
  std::vector<RECT> monitors;
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR, HDC, LPRECT r, LPARAM out) -> BOOL {
        reinterpret_cast<std::vector<RECT>*>(out)->push_back(*r);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// The monitor a flake window belongs to: the one its centre is on, or the nearest.
int MonitorOf(HWND flake, const std::vector<RECT>& monitors) {
  RECT r;
  ::GetWindowRect(flake, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  HMONITOR nearest = ::MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ::GetMonitorInfoA(nearest, &info);
  for (size_t i = 0; i < monitors.size(); ++i)
    if (::EqualRect(&monitors[i], &info.rcMonitor)) return static_cast<int>(i);
  return -1;
}

// Visible flakes per monitor.
std::vector<int> VisiblePerMonitor(snow::SnowField& field, const std::vector<RECT>& monitors) {
  std::vector<int> n(monitors.size(), 0);
  for (int i = 0; i < snow::kFlakesUsed; ++i) {
    HWND w = field.FlakeAt(i)->Hwnd();
    if (!::IsWindowVisible(w)) continue;
    const int m = MonitorOf(w, monitors);
    if (m >= 0) ++n[m];
  }
  return n;
}

class FullScreenPauseTwoMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    monitors_ = Monitors();
    if (monitors_.size() != 2) GTEST_SKIP() << "needs two monitors, has " << monitors_.size();
    sys::Settings().PutInt("Flock", "cnt", 100);
    sys::Settings().PutInt("Flock", "time", 60);
    field_.Start();
    ASSERT_TRUE(PumpUntil([&] { return field_.Ticks() >= 3 && VisibleFlakes(field_) == 100; }));
  }
  bool AwaitTicks(long ticks) {
    const long until = field_.Ticks() + ticks;
    return PumpUntil([&] { return field_.Ticks() >= until; });
  }
  // A borderless window over monitor m, in the foreground.
  HWND CoverMonitor(int m) {
    const RECT& r = monitors_[m];
    HWND w = ::CreateWindowExA(0, "STATIC", "Vollbild", WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               nullptr, nullptr, nullptr, nullptr);
    ::ShowWindow(w, SW_SHOW);
    ::SetForegroundWindow(w);
    return w;
  }
  // The flake windows' places of the visible flakes on monitor m.
  std::vector<RECT> PlacesOn(int m) {
    std::vector<RECT> places;
    for (int i = 0; i < snow::kFlakesUsed; ++i) {
      HWND w = field_.FlakeAt(i)->Hwnd();
      RECT r{};
      if (::IsWindowVisible(w) && MonitorOf(w, monitors_) == m) ::GetWindowRect(w, &r);
      places.push_back(r);
    }
    return places;
  }

  testsupport::SettingsSandbox sandbox_;
  std::vector<RECT> monitors_;
  snow::SnowField field_{sys::Settings()};
};

TEST_F(FullScreenPauseTwoMonitors, FlakesFallOnBothMonitors) {
  const RECT virtualScreen = fw::VirtualScreenRect();
  ASSERT_TRUE(AwaitTicks(20));
  const std::vector<int> n = VisiblePerMonitor(field_, monitors_);
  EXPECT_GE(n[0], 20) << "primary monitor";
  EXPECT_GE(n[1], 20) << "the other monitor";
  for (int i = 0; i < snow::kFlakesUsed; ++i) {
    const snow::FlakeMotion& m = field_.FlakeAt(i)->Motion();
    EXPECT_EQ(m.originX, virtualScreen.left) << i;
    EXPECT_EQ(m.areaWidth, virtualScreen.right - virtualScreen.left) << i;
  }
}

TEST_F(FullScreenPauseTwoMonitors, FullScreenWindowHidesOnlyItsMonitorsFlakes) {
  for (int covered = 0; covered < 2; ++covered) {
    const int other = 1 - covered;
    HWND window = CoverMonitor(covered);
    ASSERT_EQ(::GetForegroundWindow(), window);
    const long shownAt = field_.Ticks();
    const long hiddenAt = TickWhen(field_, [&] { return VisiblePerMonitor(field_, monitors_)[covered] == 0; });
    ASSERT_GE(hiddenAt, 0) << covered;
    EXPECT_LE(hiddenAt - shownAt, 2) << covered;
    EXPECT_EQ(field_.CoveredMonitors(), 1u << covered);

    // The other monitor's flakes are shown and keep falling.
    const std::vector<RECT> before = PlacesOn(other);
    ASSERT_TRUE(AwaitTicks(10));
    std::vector<int> n = VisiblePerMonitor(field_, monitors_);
    EXPECT_EQ(n[covered], 0) << covered << (::GetForegroundWindow() == window ? "" : ": the window lost the front");
    EXPECT_GE(n[other], 20) << covered;
    const std::vector<RECT> after = PlacesOn(other);
    int moved = 0;
    for (int i = 0; i < snow::kFlakesUsed; ++i)
      if (before[i].bottom && after[i].bottom && !::EqualRect(&before[i], &after[i])) ++moved;
    EXPECT_GE(moved, 10) << covered;

    ::DestroyWindow(window);
    const long closedAt = field_.Ticks();
    const long backAt = TickWhen(field_, [&] { return VisibleFlakes(field_) == 100; });
    ASSERT_GE(backAt, 0) << covered;
    EXPECT_LE(backAt - closedAt, 2) << covered;
    EXPECT_GE(VisiblePerMonitor(field_, monitors_)[covered], 20) << covered;
  }
}

TEST_F(FullScreenPauseTwoMonitors, StretchedOverBothHidesAllAndBoxOffKeepsThemAll) {
  const RECT& a = monitors_[0];
  const RECT& b = monitors_[1];
  RECT both;
  ::UnionRect(&both, &a, &b);
  HWND window = ::CreateWindowExA(0, "STATIC", "Vollbild", WS_POPUP, both.left, both.top, both.right - both.left,
                                  both.bottom - both.top, nullptr, nullptr, nullptr, nullptr);
  ::ShowWindow(window, SW_SHOW);
  ::SetForegroundWindow(window);
  // The compositor of the test display now and then fits a new window into one output; it is
  // put back over both until it stays there.
  RECT got{};
  const bool hidden = PumpUntil([&] {
    ::GetWindowRect(window, &got);
    if (!::EqualRect(&got, &both))
      ::SetWindowPos(window, nullptr, both.left, both.top, both.right - both.left, both.bottom - both.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    return VisibleFlakes(field_) == 0;
  });
  ASSERT_TRUE(hidden) << "front " << (::GetForegroundWindow() == window) << " rect " << got.left << "," << got.top
                      << "," << got.right << "," << got.bottom << " covered " << field_.CoveredMonitors()
                      << " visible " << VisibleFlakes(field_);
  EXPECT_EQ(field_.CoveredMonitors(), 3u);

  field_.SetFullScreenPause(false);
  ASSERT_TRUE(PumpUntil([&] { return VisibleFlakes(field_) == 100; }));
  ::DestroyWindow(window);
  window = CoverMonitor(1);
  ASSERT_TRUE(AwaitTicks(10));
  EXPECT_EQ(VisibleFlakes(field_), 100);
  const std::vector<int> n = VisiblePerMonitor(field_, monitors_);
  EXPECT_GE(n[1], 20) << "flakes stay over the full-screen window";
  ::DestroyWindow(window);
}

}  // namespace
