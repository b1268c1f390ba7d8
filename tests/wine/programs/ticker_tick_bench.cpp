// Times one ticker strip tick (drawing into the off-screen bitmap and the copy to the window) of
// a 1024 x 22 strip with 50 headlines, in scroll and in fade mode, with its allocations.
// Usage: ticker_tick_bench.exe REPORTFILE [TICKS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/handles.h"
#include "framework/module.h"
#include "framework/window_ref.h"
#include "shared_support/allocation_count.h"
#include "ticker/bar/ticker_strip.h"

namespace {

// The counter divided by its frequency gives seconds from an arbitrary zero, so only the
// difference of two calls means anything; the callers scale it with 1e6 / ticks to microseconds
// per tick.
double Now() {
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 2) return 2;
  fw::Module().Init(instance);
  const int ticks = __argc > 2 ? std::atoi(__argv[2]) : 3000;
  constexpr int kWidth = 1024, kHeight = 22;
  // Set before the strip is made, so that both modes are timed with these colours and this font
  // and not with what LoadStyle reads from the settings.
  ticker::TickerStrip::Style() = ticker::TickerStyle{0, RGB(0, 0, 80), RGB(255, 255, 255), RGB(255, 0, 0),
                                                     RGB(0, 255, 0), "Tahoma"};
  fw::OwnedWindow host(::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 100, kWidth,
                                         kHeight, nullptr, nullptr, nullptr, nullptr));
  HWND control = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, host.Hwnd(),
                                   nullptr, nullptr, nullptr);
  ticker::TickerStrip strip{sys::Settings()};
  strip.Attach(control);
  ticker::NewsItemList items;
  for (int i = 1; i <= 50; ++i) {
    ticker::NewsItem item;
    item.title = "Wetter: Nachricht Nummer " + std::to_string(i) + " des Tages";
    items.Append(item);
  }
  strip.SetNews(items);
  std::string report;
  for (int mode : {0, ticker::kFadeMode}) {
    strip.mode = mode;
    strip.Start();
    // SendMessage to a window of the same thread calls its procedure directly, so the ticks follow
    // one another without the queue or a timer interval. These first 1024 stay uncounted, which
    // keeps one-time work of a freshly started mode out of the time and the allocations.
    for (int i = 0; i < kWidth; ++i) ::SendMessageA(control, WM_TIMER, ticker::TickerStrip::kTimerId, 0);
    const long allocated = testsupport::AllocationsOnThisThread();
    const double start = Now();
    for (int i = 0; i < ticks; ++i) ::SendMessageA(control, WM_TIMER, ticker::TickerStrip::kTimerId, 0);
    ::GdiFlush();
    // GDI may batch its calls; the flush before this clock reading brings the pending ones into
    // the figure. 0.06 s for 3000 ticks comes out as 20.0 us.
    const double perTick = (Now() - start) * 1e6 / ticks;
    char line[160];
    std::snprintf(line, sizeof line, "%s tick: %.1f us (%d ticks, %ld allocations)\n", mode == 0 ? "scroll" : "fade",
                  perTick, ticks, testsupport::AllocationsOnThisThread() - allocated);
    report += line;
  }
  {
    // Dispatch alone: a hidden strip in scroll mode does nothing in its tick.
    strip.mode = 0;
    ::ShowWindow(host.Hwnd(), SW_HIDE);
    const double start = Now();
    // The messages take the same path as in the two modes above, so this is the share of their
    // figures that is not drawing.
    for (int i = 0; i < ticks; ++i) ::SendMessageA(control, WM_TIMER, ticker::TickerStrip::kTimerId, 0);
    char line[160];
    std::snprintf(line, sizeof line, "dispatch only: %.1f us\n", (Now() - start) * 1e6 / ticks);
    report += line;
    ::ShowWindow(host.Hwnd(), SW_SHOWNA);
  }
  {
    // The copy alone, as the minimal ticker makes it: the yardstick for the drawing's share.
    fw::WindowDC screen(control);
    fw::MemoryDC memory(screen.Get());
    fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), kWidth, kHeight));
    fw::SelectGuard select(memory.Get(), bitmap.Get());
    const double start = Now();
    for (int i = 0; i < ticks; ++i) {
      // Fetching and releasing the window DC belongs to the cost of a copy, so it happens in each
      // round; the memory DC and its bitmap are made once, before the clock starts.
      fw::WindowDC dc(control);
      ::BitBlt(dc.Get(), 0, 0, kWidth, kHeight, memory.Get(), 0, 0, SRCCOPY);
    }
    ::GdiFlush();
    char line[160];
    std::snprintf(line, sizeof line, "copy only: %.1f us (%d copies)\n", (Now() - start) * 1e6 / ticks, ticks);
    report += line;
  }
  // The report is collected in memory and written last, so that no file access falls into a timed
  // stretch.
  if (FILE* f = std::fopen(__argv[1], "w")) {
    std::fputs(report.c_str(), f);
    std::fclose(f);
  }
  fw::Module().Term();
  return 0;
}
