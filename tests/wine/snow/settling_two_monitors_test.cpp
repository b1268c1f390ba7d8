// Settling snow on two monitors (run on such a display by the test script, skipped elsewhere):
// snow gathers on the bottom of each monitor's work area; a full-screen window on one monitor
// hides that monitor's snow while the other's stays.
#include <gtest/gtest.h>

#include <vector>

#include "framework/window_ref.h"
#include "snow/snow_field.h"
#include "snow/tick_when.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using testsupport::PumpUntil;
using testsupport::TickWhen;

struct Monitor {
  RECT full;
  RECT work;
};

std::vector<Monitor> Monitors() {
  std::vector<Monitor> monitors;
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR m, HDC, LPRECT, LPARAM out) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (::GetMonitorInfoA(m, &info))
          reinterpret_cast<std::vector<Monitor>*>(out)->push_back(Monitor{info.rcMonitor, info.rcWork});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

class SettlingTwoMonitors : public ::testing::Test {
 protected:
  void SetUp() override {
    monitors_ = Monitors();
    if (monitors_.size() != 2) GTEST_SKIP() << "needs two monitors, has " << monitors_.size();
    sys::Settings().PutInt("Flock", "cnt", 100);
    sys::Settings().PutInt("Flock", "time", 100);
    sys::Settings().PutInt("Flock", "liegen", 1);
    field_.Start();
  }
  // A shown cover standing on the bottom of monitor m's work area, within the monitor.
  bool SnowOnFloor(int m) const {
    const RECT& w = monitors_[m].work;
    for (int i = 0; i < snow::kMaxLedges; ++i) {
      RECT c;
      if (field_.Settled().CoverRect(i, c) && c.bottom == w.bottom && c.left >= w.left && c.right <= w.right)
        return true;
    }
    return false;
  }

  testsupport::SettingsSandbox sandbox_;
  std::vector<Monitor> monitors_;
  snow::SnowField field_{sys::Settings()};
};

TEST_F(SettlingTwoMonitors, SnowLiesOnTheBottomOfEachMonitorAndHidesUnderAFullScreenWindow) {
  ASSERT_TRUE(PumpUntil([&] { return SnowOnFloor(0) && SnowOnFloor(1); }, 60000));
  for (int covered = 0; covered < 2; ++covered) {
    const RECT& r = monitors_[covered].full;
    fw::OwnedWindow full(::CreateWindowExA(0, "STATIC", "Vollbild", WS_POPUP, r.left, r.top, r.right - r.left,
                                           r.bottom - r.top, nullptr, nullptr, nullptr, nullptr));
    ::ShowWindow(full.Hwnd(), SW_SHOW);
    ::SetForegroundWindow(full.Hwnd());
    ASSERT_EQ(::GetForegroundWindow(), full.Hwnd());
    // Counted in ticks, as the flakes are: the tick running when the window came may have
    // asked before it; the next one hides.
    const long shownAt = field_.Ticks();
    const long hiddenAt = TickWhen(field_, [&] { return !SnowOnFloor(covered); });
    ASSERT_GE(hiddenAt, 0) << covered;
    EXPECT_LE(hiddenAt - shownAt, 2) << covered;
    EXPECT_TRUE(SnowOnFloor(1 - covered)) << "the other monitor's snow stays, " << covered;
    full.Reset();
    const long closedAt = field_.Ticks();
    const long backAt = TickWhen(field_, [&] { return SnowOnFloor(covered); });
    ASSERT_GE(backAt, 0) << covered;
    EXPECT_LE(backAt - closedAt, 2) << covered;
  }
}

}  // namespace
