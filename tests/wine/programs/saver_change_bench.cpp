// Measures the screensaver's picture change on the Win32 path and how the UI thread answers
// meanwhile.
// Step 1: LoadPicture + Render (the picture loading path, fit into 832 x 576, frame, layered
//         presentation) of each given file, REPEAT times; the median and the fastest run.
// Step 2: a screensaver window with the clock and the flakes whose slideshow alternates the
//         files every INTERVAL ms; over ten changes, the longest gap between two clock timer
//         messages (period 200 ms) and between two flake timer messages (period 10 ms).
// Usage: saver_change_bench REPORT_FILE REPEAT INTERVAL FILE...
// Settings go to the current prefix's registry (the screensaver's own keys).
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/message_loop.h"
#include "framework/module.h"
#include "res/screensaver_ids.h"
#include "screensaver/picture_window.h"
#include "screensaver/screensaver_window.h"
#include "system/settings_store.h"

namespace {

double Now() {
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Notes the arrival of the clock's and the flakes' timer messages.
class TimerWatch : public fw::MessageFilter {
 public:
  HWND clock = nullptr;
  double lastClock = 0, lastFlake = 0, longestClock = 0, longestFlake = 0;
  bool counting = false;
  bool PreTranslateMessage(MSG& msg) override {
    if (msg.message != WM_TIMER) return false;
    const double t = Now();
    if (clock && msg.hwnd == clock && msg.wParam == 1000) {
      if (counting && lastClock > 0) longestClock = std::max(longestClock, t - lastClock);
      lastClock = t;
    } else if (msg.wParam == 100) {
      if (counting && lastFlake > 0) longestFlake = std::max(longestFlake, t - lastFlake);
      lastFlake = t;
    }
    return false;
  }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  if (__argc < 5) return 2;
  FILE* report = std::fopen(__argv[1], "w");
  if (!report) return 3;
  const int repeat = std::atoi(__argv[2]);
  const int interval = std::atoi(__argv[3]);
  std::vector<std::string> files(__argv + 4, __argv + __argc);
  fw::Module().Init(instance);
  fw::MessageLoop loop;
  fw::Module().AddMessageLoop(&loop);

  {
    screensaver::PictureWindow window;
    window.Create(nullptr);
    window.LoadFrame(IDR_PICTURE_FRAME);
    for (const std::string& file : files) {
      std::vector<double> times, presents;
      bool ok = true;
      for (int i = 0; i < repeat; ++i) {
        const double start = Now();
        ok = window.LoadPicture(file, 1.0, 832, 576) && ok;
        window.Render(imaging::FitMode::Contain, nullptr);
        times.push_back(Now() - start);
        const double shown = Now();
        window.PresentAt(POINT{0, 0});  // the part the UI thread does at a change
        presents.push_back(Now() - shown);
      }
      std::sort(times.begin(), times.end());
      std::sort(presents.begin(), presents.end());
      std::fprintf(report, "change %s %dx%d ok=%d median_ms=%.1f min_ms=%.1f present_median_ms=%.1f\n", file.c_str(),
                   window.PictureWidth(), window.PictureHeight(), ok ? 1 : 0, times[times.size() / 2], times.front(),
                   presents[presents.size() / 2]);
    }
  }

  sys::SettingsStore& settings = sys::Settings();
  settings.PutInt("BSS", "Bilder", static_cast<int>(files.size()));
  for (std::size_t i = 0; i < files.size(); ++i) settings.PutString("BS", "Bild" + std::to_string(i), files[i]);
  settings.PutInt("BSS", "bs_bg_img", 0);
  settings.PutInt("BSS", "bs_uhr", 1);
  settings.PutInt("BSS", "bs_flock", 1);
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0: no pictures (the changes still run and move the clock); pass 1: the files.
    settings.PutInt("BSS", "Bildertausch", pass);
    TimerWatch watch;
    loop.AddFilter(&watch);
    screensaver::ScreensaverWindow saver{sys::Settings()};
    if (!saver.Create()) return 4;
    saver.Slides().SetInterval(interval);
    watch.clock = saver.Clock().Hwnd();
    const double start = Now();
    MSG msg;
    while (saver.Slides().Changes() < 11 && Now() - start < 120000) {
      if (saver.Slides().Changes() >= 1) watch.counting = true;  // from the first change on
      if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0)
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) loop.Process(msg);
    }
    std::fprintf(report, "ui %s changes=%d clock_longest_gap_ms=%.1f flake_longest_gap_ms=%.1f seconds=%.1f\n",
                 pass ? "pictures" : "no-pictures", saver.Slides().Changes() - 1, watch.longestClock, watch.longestFlake, (Now() - start) / 1000);
    loop.RemoveFilter(&watch);
  }
  std::fclose(report);
  fw::Module().RemoveMessageLoop();
  return 0;
}
