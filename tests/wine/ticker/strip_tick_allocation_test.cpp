// The ticker strip's tick allocates nothing once it runs, scrolling and fading, on a plain
// host (the ticker page's preview) and in the docked bar: neither the ticks sent to it nor
// those of its own timer for a while of real time. The strip's ticks run on its window's
// thread, the one counted.
#include <gtest/gtest.h>

#include <string>

#include "framework/handles.h"
#include "shared_support/allocation_count.h"
#include "support/pump.h"
#include "support/recording_shell.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"
#include "ticker/bar/ticker_bar.h"
#include "ticker/bar/ticker_strip.h"

namespace {

using testsupport::AllocationsOnThisThread;
using ticker::TickerStrip;

struct StripCase {
  const char* name;
  int mode;  // 0 scrolls, kFadeMode fades
  bool inBar;
};

void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }

const StripCase kCases[] = {
    {"ScrollingStrip", 0, false},
    {"FadingStrip", ticker::kFadeMode, false},
    {"ScrollingBar", 0, true},
    {"FadingBar", ticker::kFadeMode, true},
};

class StripTickAllocationTest : public ::testing::TestWithParam<StripCase> {
 protected:
  void SetUp() override {
    TickerStrip::Style() = ticker::TickerStyle{0, RGB(0, 0, 80), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0),
                                               "Tahoma"};
  }
  void TearDown() override {
    bar_.Close();
    TickerStrip::Style() = ticker::TickerStyle{};
  }

  // The strip to tick: in the bar, or on a host window of its own, with three headlines (one of
  // them in Greek: wide text) so that the scrolling line starts again within the ticks counted.
  TickerStrip& Open(const StripCase& c) {
    ticker::NewsItemList items;
    for (const char* title : {"Erste Nachricht des Tages", "Zweite Nachricht",
                              "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xCE\xBA\xCE\xB1\xCE\xB9 "
                              "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xBF\xCF\x82"}) {
      ticker::NewsItem item;
      item.title = title;
      items.Append(item);
    }
    TickerStrip* strip = &strip_;
    if (c.inBar) {
      strip = &bar_.Strip();
      strip->SetNews(items);
      EXPECT_TRUE(bar_.Create());
    } else {
      host_.Reset(::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "Host", WS_POPUP | WS_VISIBLE, 100, 200, 420, 40,
                                    nullptr, nullptr, nullptr, nullptr));
      HWND control = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 22, host_.Hwnd(), nullptr,
                                       nullptr, nullptr);
      EXPECT_TRUE(strip->Attach(control));
      strip->SetNews(items);
    }
    strip->mode = c.mode;
    strip->Start();
    strip->SetSpeed(10);
    return *strip;
  }

  testsupport::SettingsSandbox sandbox_;
  testsupport::RecordingShell shell_;
  fw::OwnedWindow host_;
  TickerStrip strip_{sys::Settings(), shell_};
  ticker::TickerBar bar_{sys::Settings(), shell_};
};

TEST_P(StripTickAllocationTest, TicksAllocateNothing) {
  const StripCase& c = GetParam();
  TickerStrip& strip = Open(c);
  ASSERT_NE(strip.Hwnd(), nullptr);
  // The ticks do their work: the scrolling line goes round (it starts again at the right edge),
  // the titles fade one after another. Counted: the times the offset fell or the title changed.
  auto tick = [&](int n) {
    int turns = 0;
    for (int i = 0; i < n; ++i) {
      const ticker::StripPosition was = strip.Position();
      ::SendMessageA(strip.Hwnd(), WM_TIMER, TickerStrip::kTimerId, 0);
      turns += c.mode == ticker::kFadeMode ? strip.Position().current != was.current
                                           : strip.Position().scrollOffset < was.scrollOffset;
    }
    return turns;
  };
  tick(100);
  testsupport::Pump(100);

  const long before = AllocationsOnThisThread();
  const int turns = tick(3000);
  testsupport::Pump(300);
  const long allocations = AllocationsOnThisThread() - before;
  EXPECT_GE(turns, 1);
  EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, StripTickAllocationTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StripCase>& info) { return std::string(info.param.name); });

}  // namespace
