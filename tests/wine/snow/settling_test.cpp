// Snow that settles, on the screen: with "Schnee bleibt liegen" on, a while of snow leaves white
// on the top edges of two plain windows of another program and along the bottom of the screen,
// and none inside the windows; a window that moves takes no snow along and leaves none hanging
// in the air; with the box off nothing settles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/window_ref.h"
#include "imaging/layered.h"
#include "snow/snow_field.h"
#include "support/child_process.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using testsupport::ChildProcess;
using testsupport::Pump;
using testsupport::PumpUntil;

constexpr int kRows = 12;  // the cover's height at 96 dpi

// The screen as it shows now, BGRA, rows top down.
class Screenshot {
 public:
  Screenshot() : width_(::GetSystemMetrics(SM_CXSCREEN)), height_(::GetSystemMetrics(SM_CYSCREEN)) {
    pixels_.resize(static_cast<size_t>(width_) * height_);
    fw::WindowDC screen(nullptr);
    fw::MemoryDC memory(screen.Get());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    fw::Bitmap bitmap(::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return;
    {
      fw::SelectGuard select(memory.Get(), bitmap.Get());
      ::BitBlt(memory.Get(), 0, 0, width_, height_, screen.Get(), 0, 0, SRCCOPY);
      ::GdiFlush();
    }
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(p, p + pixels_.size());
  }

  bool White(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    const std::uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
    return (p & 0xFF) >= 200 && ((p >> 8) & 0xFF) >= 200 && ((p >> 16) & 0xFF) >= 200;
  }
  // The share of the columns [left, right) with a white pixel in rows [top, bottom).
  double WhiteColumns(int left, int right, int top, int bottom) const {
    int white = 0;
    for (int x = left; x < right; ++x) {
      for (int y = top; y < bottom; ++y) {
        if (White(x, y)) {
          ++white;
          break;
        }
      }
    }
    return right > left ? static_cast<double>(white) / (right - left) : 0.0;
  }
  // The largest share of white pixels in one row of [top, bottom) over [left, right).
  double WhitestRow(int left, int right, int top, int bottom) const {
    double most = 0.0;
    for (int y = top; y < bottom; ++y) {
      int white = 0;
      for (int x = left; x < right; ++x) white += White(x, y) ? 1 : 0;
      const double share = static_cast<double>(white) / (right - left);
      if (share > most) most = share;
    }
    return most;
  }
  int Height() const { return height_; }
  int Width() const { return width_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

std::string HelperProgram(const char* name) {
  const char* folder = std::getenv("GLIMMERFALL_BUILD_DIR");
  return std::string(folder ? folder : ".") + "\\" + name;
}

bool IsPlainWindow(HWND w) {
  char name[64] = {};
  ::GetClassNameA(w, name, sizeof name);
  return ::IsWindowVisible(w) && std::string(name) == "GlimmerfallPlainWindow";
}

class SettlingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::GetSystemMetrics(SM_CMONITORS) != 1) GTEST_SKIP() << "one monitor only";
    if (!imaging::LayeredAvailable()) GTEST_SKIP() << "no layered windows";
    sys::Settings().PutString("Flock", "cnt", "100");
    sys::Settings().PutString("Flock", "time", "100");
    // Two windows of another program, one beside and below the other.
    windows_ = std::make_unique<ChildProcess>(HelperProgram("plain_windows.exe"),
                                              "120 200 300 300 200 720 450 320 220");
    ASSERT_TRUE(windows_->Started());
    ASSERT_TRUE(PumpUntil(
        [&] {
          plain_.clear();
          for (HWND w : windows_->Windows())
            if (IsPlainWindow(w)) plain_.push_back(w);
          return plain_.size() == 2;
        },
        15000));
  }
  void TearDown() override {
    field_.Stop();
    if (windows_) {
      windows_->CloseWindows();
      windows_->WaitForExit(10000);
    }
  }

  RECT RectOf(HWND w) const {
    RECT r{};
    ::GetWindowRect(w, &r);
    return r;
  }
  // White along the top edges of both windows and the bottom of the screen.
  bool Settled(double share) const {
    Screenshot shot;
    for (HWND w : plain_) {
      const RECT r = RectOf(w);
      if (shot.WhiteColumns(r.left, r.right, r.top - kRows, r.top) < share) return false;
    }
    return shot.WhiteColumns(0, shot.Width(), shot.Height() - kRows, shot.Height()) >= share;
  }
  // A shown cover window standing on row `y` over part of [left, right).
  bool CoverOn(int left, int right, int y) const {
    for (int i = 0; i < snow::kMaxLedges; ++i) {
      RECT c;
      if (field_.Settled().CoverRect(i, c) && c.bottom == y && c.left < right && c.right > left) return true;
    }
    return false;
  }

  testsupport::SettingsSandbox sandbox_;
  std::unique_ptr<ChildProcess> windows_;
  std::vector<HWND> plain_;
  snow::SnowField field_{sys::Settings()};
};

TEST_F(SettlingTest, SnowLiesOnTheWindowsTopEdgesAndTheBottomButNotInside) {
  sys::Settings().PutString("Flock", "liegen", "1");
  field_.Start();
  ASSERT_TRUE(field_.Settle());
  bool settled = false;
  for (int second = 0; second < 90 && !settled; ++second) {
    Pump(1000);
    settled = Settled(0.5);
  }
  ASSERT_TRUE(settled) << "half of each edge white within 90 s";
  Screenshot shot;
  for (HWND w : plain_) {
    const RECT r = RectOf(w);
    // Inside, only flakes pass: no row is white over a fifth of the window.
    EXPECT_LT(shot.WhitestRow(r.left + 8, r.right - 8, r.top + 30, r.bottom - 8), 0.2);
    EXPECT_TRUE(CoverOn(r.left, r.right, r.top)) << "a cover window stands on the edge";
  }
  // Every cover is click-through and never active.
  int covers = 0;
  for (int i = 0; i < snow::kMaxLedges; ++i) {
    HWND c = field_.Settled().CoverHwnd(i);
    if (!c || !::IsWindowVisible(c)) continue;
    ++covers;
    const LONG_PTR ex = ::GetWindowLongPtrA(c, GWL_EXSTYLE);
    EXPECT_EQ(ex & (WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_LAYERED),
              WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_LAYERED);
    EXPECT_NE(::GetForegroundWindow(), c);
  }
  EXPECT_GE(covers, 3) << "one for each window's edge and one for the bottom";
}

TEST_F(SettlingTest, AMovedWindowLeavesNoSnowHangingInTheAir) {
  sys::Settings().PutString("Flock", "liegen", "1");
  field_.Start();
  HWND moved = plain_[0];
  const RECT before = RectOf(moved);
  ASSERT_TRUE(PumpUntil([&] { return CoverOn(before.left, before.right, before.top); }, 60000))
      << "snow settles on the window";
  ::SetWindowPos(moved, nullptr, before.left, before.top + 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_EQ(RectOf(moved).top, before.top + 200);
  // Found at the latest by the reading once a second.
  ASSERT_TRUE(PumpUntil([&] { return !CoverOn(before.left, before.right, before.top); }, 3000))
      << "the cover goes with the window's move";
  Pump(500);  // the snow that fell from there is gone from the old edge
  Screenshot shot;
  EXPECT_LT(shot.WhiteColumns(before.left, before.right, before.top - kRows, before.top), 0.2);
  // The moved window gathers snow anew on its new edge.
  const RECT after = RectOf(moved);
  EXPECT_TRUE(PumpUntil([&] { return CoverOn(after.left, after.right, after.top); }, 60000));
}

TEST_F(SettlingTest, BoxOffLetsNothingSettle) {
  field_.Start();
  ASSERT_FALSE(field_.Settle()) << "off when nothing is stored";
  Pump(15000);
  EXPECT_EQ(field_.Settled().ShownCovers(), 0);
  EXPECT_FALSE(Settled(0.3));

  // On and off again from the page's setter: stored, and the cover goes at once.
  field_.SetSettle(true);
  EXPECT_EQ(sys::Settings().GetString("Flock", "liegen", ""), "1");
  ASSERT_TRUE(PumpUntil([&] { return field_.Settled().ShownCovers() > 0; }, 30000));
  field_.SetSettle(false);
  EXPECT_EQ(sys::Settings().GetString("Flock", "liegen", ""), "0");
  EXPECT_TRUE(PumpUntil([&] { return field_.Settled().ShownCovers() == 0; }, 1000));
}

TEST_F(SettlingTest, SnowSwitchedOffTakesTheCoverAlong) {
  sys::Settings().PutString("Flock", "liegen", "1");
  field_.Start();
  ASSERT_TRUE(PumpUntil([&] { return field_.Settled().ShownCovers() > 0; }, 30000));
  field_.SetRun(snow::kRunOff);
  EXPECT_TRUE(PumpUntil([&] { return field_.Settled().ShownCovers() == 0; }, 1000)) << "gone with the snow";
}

TEST_F(SettlingTest, AFullScreenWindowHidesTheCoverOnItsMonitor) {
  sys::Settings().PutString("Flock", "liegen", "1");
  field_.Start();
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  ASSERT_TRUE(PumpUntil([&] { return CoverOn(0, width, height); }, 30000)) << "snow on the bottom";
  fw::OwnedWindow full(::CreateWindowExA(0, "STATIC", "Vollbild", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                         nullptr, nullptr));
  ::ShowWindow(full.Hwnd(), SW_SHOW);
  ::SetForegroundWindow(full.Hwnd());
  ASSERT_EQ(::GetForegroundWindow(), full.Hwnd());
  EXPECT_TRUE(PumpUntil([&] { return field_.Settled().ShownCovers() == 0; }, 2000)) << "hidden with the flakes";
  full.Reset();
  EXPECT_TRUE(PumpUntil([&] { return CoverOn(0, width, height); }, 2000)) << "the bottom's snow shows again";
}

}  // namespace
