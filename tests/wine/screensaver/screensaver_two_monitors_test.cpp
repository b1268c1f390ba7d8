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

bool IsBlackWindow(HWND w) {
  RECT r{};
  ::GetWindowRect(w, &r);
  const RECT all = fw::VirtualScreenRect();
  return ::IsWindowVisible(w) && ::GetDlgItem(w, IDT_SAVER_TICKER) && ::EqualRect(&r, &all);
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

  HWND line = ::GetDlgItem(saver, IDT_SAVER_TICKER);
  EXPECT_TRUE(testsupport::PumpUntil([&] { return ::IsWindowVisible(line) != FALSE; }, 5000));
  RECT r{};
  ::GetWindowRect(line, &r);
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
