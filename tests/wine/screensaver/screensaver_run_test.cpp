// The screensaver as the system starts it: the program with "/s" in a process of its own,
// watched from outside through its windows, the screen and its exit code.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <vector>

#include "res/screensaver_ids.h"
#include "screensaver/core/slideshow_rules.h"
#include "screensaver/saver_test_support.h"
#include "support/child_process.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/registry_values.h"
#include "system/settings_store.h"

namespace {

using testsupport::ChildProcess;

const int kScreenWidth = ::GetSystemMetrics(SM_CXSCREEN);
const int kScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);

bool IsScreensaverWindow(HWND w) {
  RECT r{};
  ::GetWindowRect(w, &r);
  return ::IsWindowVisible(w) && ::GetDlgItem(w, IDT_SAVER_TICKER) && r.right - r.left == kScreenWidth &&
         r.bottom - r.top == kScreenHeight;
}

// The child's windows owned by the screensaver window, told apart by size.
HWND OwnedWindow(const ChildProcess& child, HWND saver, int width, int height) {
  for (HWND w : child.Windows()) {
    RECT r{};
    ::GetWindowRect(w, &r);
    if (::GetWindow(w, GW_OWNER) == saver && r.right - r.left == width && r.bottom - r.top == height) return w;
  }
  return nullptr;
}

class ScreensaverRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // A known cursor place: the first mouse sample of the screensaver is taken there.
    ::SetCursorPos(200, 200);
    sys::Settings().PutInt("BSS", "bs_flock", 0);
  }
  void Pictures(const std::vector<COLORREF>& colours) {
    sys::Settings().PutInt("BSS", "Bilder", static_cast<int>(colours.size()));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const std::string path =
          files.Write("saver_run_" + std::to_string(i) + ".bmp", savertest::SolidBmp(200, 150, colours[i]));
      sys::Settings().PutString("BS", "Bild" + std::to_string(i), path);
    }
  }
  HWND Start(ChildProcess& child) {
    HWND saver = child.WaitForWindow(IsScreensaverWindow, 20000);
    return saver;
  }

  testsupport::SettingsSandbox sandbox;
  testsupport::TempFiles files;
};

TEST_F(ScreensaverRun, ThreePicturesInOrderThenTheFirstAgain) {
  const std::vector<COLORREF> colours = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  Pictures(colours);
  sys::Settings().PutInt("BSS", "bs_bg_img", 0);
  sys::Settings().PutInt("BSS", "Bildertausch", 1);  // every 5 seconds, the shortest choice
  ChildProcess child(testsupport::ProgramUnderTest(), "/s");
  HWND saver = Start(child);
  ASSERT_TRUE(saver);
  const screensaver::Extent area = screensaver::PictureArea(kScreenWidth, kScreenHeight, 192, 0);
  std::vector<int> seen;
  testsupport::PumpUntil(
      [&] {
        HWND picture = OwnedWindow(child, saver, area.width, area.height);
        if (!picture || !::IsWindowVisible(picture)) return false;
        RECT r{};
        ::GetWindowRect(picture, &r);
        const COLORREF c = savertest::ScreenColour((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        for (int i = 0; i < 3; ++i)
          if (savertest::Near(c, colours[i]) && (seen.empty() || seen.back() != i)) seen.push_back(i);
        return seen.size() >= 4;
      },
      30000);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
  ::PostMessageA(saver, WM_KEYDOWN, VK_SPACE, 0);
  ASSERT_TRUE(child.WaitForExit());
  EXPECT_EQ(child.ExitCode(), -1);
}

TEST_F(ScreensaverRun, EmptyListStillMovesTheClockAndTheTickerTakesItsHeight) {
  sys::Settings().PutInt("BSS", "bs_ticker", 1);
  sys::Settings().PutInt("DockBar", "CY", 100);
  ChildProcess child(testsupport::ProgramUnderTest(), "/s");
  HWND saver = Start(child);
  ASSERT_TRUE(saver);
  HWND line = ::GetDlgItem(saver, IDT_SAVER_TICKER);
  // The window shows before its set-up has reached the ticker.
  EXPECT_TRUE(testsupport::PumpUntil([&] { return ::IsWindowVisible(line) != FALSE; }, 5000));
  RECT r{};
  ::GetWindowRect(line, &r);
  EXPECT_EQ(r.right - r.left, kScreenWidth);
  EXPECT_EQ(r.bottom - r.top, 64) << "CY 100 is limited to 64";

  // The slideshow thread's first two rand() values are 41 and 18467: arrangement 1, the clock
  // along the top edge below the ticker, the picture area 64 pixels lower.
  const int expectedX = 18467 % (kScreenWidth - 192);
  HWND clock = nullptr;
  const bool moved = testsupport::PumpUntil(
      [&] {
        clock = OwnedWindow(child, saver, 192, 192);
        if (!clock) return false;
        ::GetWindowRect(clock, &r);
        return r.left == expectedX && r.top == 64;
      },
      15000);
  EXPECT_TRUE(moved) << "clock at " << r.left << "," << r.top;
  const screensaver::Extent area = screensaver::PictureArea(kScreenWidth, kScreenHeight, 192, 64);
  EXPECT_TRUE(OwnedWindow(child, saver, area.width, area.height)) << "the picture window has the smaller area";
  ::PostMessageA(saver, WM_CLOSE, 0, 0);
  ASSERT_TRUE(child.WaitForExit());
  EXPECT_EQ(child.ExitCode(), -1);
}

// Each way of ending it, and what must not end it.
TEST_F(ScreensaverRun, EndsOnInputAsTheUserExpects) {
  enum class Input { Mouse, MouseOverMovedWindow, Button, KeyOnClock, SysKey };
  for (Input input : {Input::Mouse, Input::MouseOverMovedWindow, Input::Button, Input::KeyOnClock, Input::SysKey}) {
    ChildProcess child(testsupport::ProgramUnderTest(), "/s");
    HWND saver = Start(child);
    ASSERT_TRUE(saver);
    HWND clock = nullptr;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return (clock = OwnedWindow(child, saver, 192, 192)) != nullptr; }, 10000));
    auto stillRunning = [&] { return !child.WaitForExit(700); };
    switch (input) {
      case Input::Mouse:
        ::PostMessageA(saver, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200));
        ::PostMessageA(saver, WM_MOUSEMOVE, 0, MAKELPARAM(203, 202));
        EXPECT_TRUE(stillRunning()) << "3 + 2 pixels";
        ::PostMessageA(saver, WM_MOUSEMOVE, 0, MAKELPARAM(203, 203));
        break;
      case Input::MouseOverMovedWindow:
        // The cursor stays at 200, 200 while the window moves 100 pixels right under it (as a
        // window manager may move it): the same place in other client coordinates. Sent, so
        // that each move is handled before the window moves.
        ::SendMessageA(saver, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200));
        ::SetWindowPos(saver, nullptr, 100, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SendMessageA(saver, WM_MOUSEMOVE, 0, MAKELPARAM(100, 200));
        EXPECT_TRUE(stillRunning()) << "a still cursor over a moved window";
        ::SendMessageA(saver, WM_MOUSEMOVE, 0, MAKELPARAM(103, 203));
        break;
      case Input::Button:
        ::PostMessageA(saver, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
        EXPECT_TRUE(stillRunning()) << "pressed, not yet released";
        ::PostMessageA(saver, WM_LBUTTONUP, 0, MAKELPARAM(200, 200));
        break;
      case Input::KeyOnClock:
        // The clock does nothing with keys: only the message filter ends the screensaver.
        ::PostMessageA(clock, WM_KEYDOWN, 'A', 0);
        break;
      case Input::SysKey:
        ::PostMessageA(saver, WM_SYSKEYDOWN, VK_MENU, 0);
        break;
    }
    ASSERT_TRUE(child.WaitForExit()) << static_cast<int>(input);
    EXPECT_EQ(child.ExitCode(), -1) << static_cast<int>(input);
  }
}

bool IsMainWindow(HWND w) {
  char title[64] = {};
  ::GetWindowTextA(w, title, sizeof title);
  return std::string(title).rfind("Glimmerfall 2.01", 0) == 0;
}

HWND ScreensaverPageOf(HWND main) {
  for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetDlgItem(child, IDB_SAVER_TEST) && ::GetDlgItem(child, IDL_SAVER_PICTURES)) return child;
  return nullptr;
}

std::string DesktopValue(const char* name) {
  char value[MAX_PATH] = {};
  DWORD size = sizeof value - 1;
  if (!sys::RegReadValue(HKEY_CURRENT_USER, "Control Panel\\Desktop", name, value, &size)) return "";
  std::string text(value, size);
  while (!text.empty() && text.back() == '\0') text.pop_back();  // the reader may count the zero
  return text;
}

TEST_F(ScreensaverRun, TestenTwiceOverwritesTheCopyRegistersItAndTheCopyRuns) {
  char appData[MAX_PATH] = {};
  ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, appData, CSIDL_APPDATA, TRUE));
  const std::string copy = std::string(appData) + "\\Glimmerfall\\Glimmerfall.scr";
  ::SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileA(copy.c_str());

  ChildProcess program(testsupport::ProgramUnderTest(), "");
  HWND main = program.WaitForWindow(IsMainWindow);
  ASSERT_TRUE(main);
  HWND page = nullptr;
  ASSERT_TRUE(testsupport::PumpUntil([&] { return (page = ScreensaverPageOf(main)) != nullptr; }, 5000));
  ::SendMessageA(main, WM_COMMAND, MAKEWPARAM(1025, 0), 0);  // "BS-Schoner"
  EXPECT_TRUE(::IsWindowVisible(page));
  for (int round = 0; round < 2; ++round) {
    ::SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDB_SAVER_TEST, BN_CLICKED), 0);
    EXPECT_NE(::GetFileAttributesA(copy.c_str()), INVALID_FILE_ATTRIBUTES) << round;
    ::SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_READONLY);  // the next round must still overwrite it
  }
  EXPECT_EQ(DesktopValue("SCRNSAVE.EXE"), copy);
  EXPECT_EQ(DesktopValue("ScreenSaveActive"), "1");
  ::PostMessageA(main, WM_COMMAND, 1024, 0);
  ASSERT_TRUE(program.WaitForExit());

  // The system would start the registered file now; under Wine the test does.
  ChildProcess saver(DesktopValue("SCRNSAVE.EXE"), "/s");
  HWND window = Start(saver);
  ASSERT_TRUE(window);
  ::PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
  ASSERT_TRUE(saver.WaitForExit());
  EXPECT_EQ(saver.ExitCode(), -1);
  ::SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileA(copy.c_str());
}

}  // namespace
