// The screensaver on two monitors (run by the test script on a display with the second monitor
// right or left of the primary; skipped elsewhere): the black window covers both, its flakes
// reach both, the ticker line and the clock stay on the primary monitor.
#include <gtest/gtest.h>

#include "framework/screen.h"
#include "res/screensaver_ids.h"
#include "support/child_process.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using testsupport::ChildProcess;

// Once shown, the black window is the window manager's to move. Wine marks a managed window
// that covers a monitor as full screen and asks for it over all the monitors it covers
// (_NET_WM_FULLSCREEN_MONITORS); weston, the manager on this display, lacks that request and
// puts the window on one monitor 15 to 140 ms after the show, sized to it, at its corner or
// centred on it (left edge at -512 when the other monitor is right of the primary). So the
// window is found where the program puts it before it shows it, and the line is measured in it.
bool IsBlackWindow(HWND w) {
  RECT r{};
  ::GetWindowRect(w, &r);
  const RECT all = fw::VirtualScreenRect();
  return ::GetDlgItem(w, IDT_SAVER_TICKER) && ::EqualRect(&r, &all);
}

// Where `child` is on screen with its parent over the virtual screen, as the program placed it;
// read again if the parent moved meanwhile.
RECT RectWithParentOverAll(HWND parent, HWND child) {
  const RECT all = fw::VirtualScreenRect();
  RECT r{};
  POINT origin{}, check{};
  do {
    origin = check = POINT{0, 0};
    ::ClientToScreen(parent, &origin);
    ::GetWindowRect(child, &r);
    ::ClientToScreen(parent, &check);
  } while (origin.x != check.x || origin.y != check.y);
  ::OffsetRect(&r, all.left - origin.x, all.top - origin.y);
  return r;
}

TEST(ScreensaverTwoMonitors, BlackOverBothFlakesOnBothTickerAndClockOnThePrimary) {
  if (::GetSystemMetrics(SM_CMONITORS) != 2) GTEST_SKIP() << "needs two monitors";
  testsupport::SettingsSandbox sandbox;
  sys::Settings().PutInt("BSS", "bs_ticker", 1);
  sys::Settings().PutInt("BSS", "bs_flock", 1);
  sys::Settings().PutInt("Flock", "cnt", 40);
  const RECT primary{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  const RECT all = fw::VirtualScreenRect();
  ASSERT_FALSE(::EqualRect(&primary, &all));

  ChildProcess child(testsupport::ProgramUnderTest(), "/s");
  HWND saver = child.WaitForWindow(IsBlackWindow, 20000);
  ASSERT_TRUE(saver) << "a black window over the whole virtual screen";
  EXPECT_TRUE(testsupport::PumpUntil([&] { return ::IsWindowVisible(saver) != FALSE; }, testsupport::kHangLimitMs));

  HWND line = ::GetDlgItem(saver, IDT_SAVER_TICKER);
  EXPECT_TRUE(testsupport::PumpUntil([&] { return ::IsWindowVisible(line) != FALSE; }, 5000));
  RECT r = RectWithParentOverAll(saver, line);
  EXPECT_EQ(r.left, 0) << "the ticker along the primary monitor's top edge";
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, primary.right);

  // The flakes (24 x 24 glass balls) fall over both monitors; the clock (192 x 192) stays on
  // the primary one.
  bool onPrimary = false, onOther = false, clockOnPrimary = false;
  testsupport::PumpUntil(
      [&] {
        for (HWND w : child.Windows()) {
          if (!::IsWindowVisible(w)) continue;
          ::GetWindowRect(w, &r);
          const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
          const bool inPrimary = ::PtInRect(&primary, centre) != FALSE;
          if (r.right - r.left == 24 && r.bottom - r.top == 24) (inPrimary ? onPrimary : onOther) = true;
          if (r.right - r.left == 192 && r.bottom - r.top == 192) {
            RECT inside;
            clockOnPrimary = ::IntersectRect(&inside, &r, &primary) && ::EqualRect(&inside, &r);
          }
        }
        return onPrimary && onOther && clockOnPrimary;
      },
      10000);
  EXPECT_TRUE(onPrimary);
  EXPECT_TRUE(onOther) << "flakes on the second monitor";
  EXPECT_TRUE(clockOnPrimary);
  ::PostMessageA(saver, WM_CLOSE, 0, 0);
  ASSERT_TRUE(child.WaitForExit());
}

}  // namespace
