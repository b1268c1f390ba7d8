// The desktop clock's frames allocate nothing once it runs, drawn (the overlay's hands and tick
// marks) and skinned from the five pictures: the second's frame, the minute's (the slow layers
// composed again, the face repainted) and the frames its own timers make in real time.
#include <gtest/gtest.h>

#include <string>

#include "clock/clock_test_support.h"
#include "clock/desktop_clock.h"
#include "framework/handles.h"
#include "imaging/bitmap_tools.h"
#include "shared_support/allocation_count.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using clocktest::Fixture;
using testsupport::AllocationsOnThisThread;

const char* const kSection = "Desktopuhr";

struct FrameCase {
  const char* name;
  bool skinned;
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

const FrameCase kCases[] = {{"Drawn", false}, {"Skinned", true}};

class ClockFrameAllocationTest : public ::testing::TestWithParam<FrameCase> {
 protected:
  void Open(bool skinned) {
    sys::Settings().PutInt(kSection, "cx", 256);
    sys::Settings().PutInt(kSection, "cy", 256);
    const char* files[] = {"background.png", "dial.png", "hour.png", "minute.png", "second.png"};
    for (int role = 0; role < clk::kRoleCount && skinned; ++role) {
      sys::Settings().PutString(kSection, clk::RoleName(role), Fixture(files[role]));
      sys::Settings().PutInt(kSection, std::string(clk::RoleName(role)) + "_use", 1);
    }
    clock_.SetSection(kSection);
    ASSERT_TRUE(clock_.CreateClockWindow(nullptr));
    clock_.ShowClock(true, false);
    buffer_.Reset(fw::CreateDib32(256, 256, &bits_));
    ASSERT_TRUE(buffer_);
  }

  // The frames of every second of a minute and, at the minute's change, the overlay's repaint;
  // between them the clock's own frame of the real time, which composes the slow layers again
  // each time (the frame at a change of the minute).
  void Minute(int minute) {
    clk::ClockFace& face = clock_.Face();
    ::RedrawWindow(face.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    for (int second = 0; second < 60; ++second) {
      {
        fw::SelectGuard select(dc_.Get(), buffer_.Get());
        imaging::FillSolid(dc_.Get(), RECT{0, 0, 256, 256}, 0);
        clock_.RenderFrameAt(dc_.Get(), 10, minute, second);
      }
      clock_.Tick(true);
      fw::WindowDC overlay(face.Hwnd());
      face.DrawHands(overlay.Get(), 10, minute, second, false);
    }
  }

  testsupport::SettingsSandbox sandbox_;
  clk::DesktopClock clock_{sys::Settings()};
  fw::MemoryDC dc_{nullptr};
  fw::Bitmap buffer_;
  void* bits_ = nullptr;
};

TEST_P(ClockFrameAllocationTest, FramesAllocateNothing) {
  Open(GetParam().skinned);
  ASSERT_TRUE(clock_.Face().Hwnd());
  Minute(28);
  Minute(29);
  testsupport::Pump(300);

  const long before = AllocationsOnThisThread();
  Minute(30);
  Minute(31);
  // The timers' own frames: at least one change of the real second.
  testsupport::Pump(1300);
  const long allocations = AllocationsOnThisThread() - before;
  EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockFrameAllocationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

}  // namespace
