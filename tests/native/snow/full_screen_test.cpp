// Which monitors a foreground window's client area covers, and which points lie on them.
#include "snow/core/full_screen.h"

#include <gtest/gtest.h>

namespace {

using snow::MonitorLayout;
using snow::ScreenRect;

// The order of the arguments is the order of the monitors' indexes, and bit i of a covered mask
// stands for monitor i: with {kLeft, kPrimary} the primary is bit 1, value 2.
MonitorLayout Layout(std::initializer_list<ScreenRect> monitors) {
  MonitorLayout layout;
  for (const ScreenRect& r : monitors) layout.Add(r);
  return layout;
}

// Right and bottom are exclusive, so kLeft ends at x 0 exactly where kPrimary begins.
const ScreenRect kPrimary{0, 0, 1280, 1024};
const ScreenRect kLeft{-800, 0, 0, 600};     // a second monitor left of the primary one
const ScreenRect kRight{1280, 0, 2304, 768};

// A monitor counts only if the client area contains all of it. From -400 to 1280 the area holds
// the primary but half of the left one, so the mask is 2, not 3. An empty rectangle would fit
// inside anything, yet its bit stays 0.
TEST(CoveredMonitors, OnlyAClientAreaOverTheWholeMonitorCovers) {
  struct Row {
    const char* what;
    MonitorLayout layout;
    ScreenRect client;
    unsigned covered;
  } rows[] = {
      {"borderless full screen", Layout({kPrimary}), {0, 0, 1280, 1024}, 1u},
      {"larger than the monitor", Layout({kPrimary}), {-4, -4, 1284, 1028}, 1u},
      {"maximised with a caption", Layout({kPrimary}), {0, 23, 1280, 1024}, 0u},
      {"maximised with a frame", Layout({kPrimary}), {4, 27, 1276, 1020}, 0u},
      {"one pixel short on the right", Layout({kPrimary}), {0, 0, 1279, 1024}, 0u},
      {"an ordinary window", Layout({kPrimary}), {100, 100, 800, 600}, 0u},
      {"the right monitor", Layout({kPrimary, kRight}), {1280, 0, 2304, 768}, 2u},
      {"the left monitor", Layout({kPrimary, kLeft}), {-800, 0, 0, 600}, 2u},
      {"the primary beside a left one", Layout({kLeft, kPrimary}), {0, 0, 1280, 1024}, 2u},
      {"stretched over both", Layout({kLeft, kPrimary}), {-800, 0, 1280, 1024}, 3u},
      {"half of the left, all of the primary", Layout({kLeft, kPrimary}), {-400, 0, 1280, 1024}, 2u},
      {"no monitors known", Layout({}), {0, 0, 1280, 1024}, 0u},
      {"an empty entry", Layout({ScreenRect{}}), {0, 0, 1280, 1024}, 0u},
  };
  for (const Row& r : rows) EXPECT_EQ(snow::CoveredMonitors(r.layout, r.client), r.covered) << r.what;
}

TEST(CoveredMonitors, BitsReachTheLastMonitorAndStopThere) {
  MonitorLayout layout;
  // Three more than fit: Add ignores them, and the last one kept is number 31, from x 3100 to
  // 3200. Were they stored, a 32-bit mask would have no bits for them.
  for (int i = 0; i < snow::kMaxMonitors + 3; ++i) layout.Add(ScreenRect{i * 100, 0, i * 100 + 100, 100});
  EXPECT_EQ(layout.count, snow::kMaxMonitors);
  EXPECT_EQ(snow::CoveredMonitors(layout, {3100, 0, 3200, 100}), 1u << 31);
  EXPECT_EQ(snow::CoveredMonitors(layout, {0, 0, 100000, 100}), ~0u);
  EXPECT_TRUE(snow::OnCoveredMonitor(layout, 1u << 31, 3150, 50));
  EXPECT_FALSE(snow::OnCoveredMonitor(layout, 1u << 31, 3050, 50));
  EXPECT_TRUE(snow::OnCoveredMonitor(layout, 1u << 31, 5000, 50)) << "past the last one";
}

// A point off every monitor goes to the nearest one. (-100, 1000) is 100 pixels left of the
// primary but about 400 below the left monitor, so only bit 1 makes it covered.
TEST(OnCoveredMonitor, PointsBelongToTheMonitorTheyAreOnOrNextTo) {
  const MonitorLayout layout = Layout({kLeft, kPrimary});
  struct Row {
    const char* what;
    unsigned covered;
    int x, y;
    bool on;
  } rows[] = {
      {"primary's corner", 2u, 0, 0, true},
      {"primary's last pixel", 2u, 1279, 1023, true},
      {"right edge exclusive", 1u, 1280, 500, false},
      {"left monitor's last column", 2u, -1, 10, false},
      {"left monitor's last column", 1u, -1, 10, true},
      {"left monitor's corner", 1u, -800, 599, true},
      {"just below the shorter left monitor", 1u, -400, 600, true},
      {"far below the left monitor, nearer the primary", 1u, -100, 1000, false},
      {"far below the left monitor, nearer the primary", 2u, -100, 1000, true},
      {"above the area (a flake's re-spawn)", 2u, 10, -48, true},
      {"past the left edge", 1u, -820, 10, true},
      {"nothing covered", 0u, 10, 10, false},
  };
  for (const Row& r : rows) EXPECT_EQ(snow::OnCoveredMonitor(layout, r.covered, r.x, r.y), r.on) << r.what;
  // With no monitors there is no nearest one, and the index is -1.
  EXPECT_EQ(snow::MonitorNear(Layout({}), 0, 0), -1);
}

}  // namespace
