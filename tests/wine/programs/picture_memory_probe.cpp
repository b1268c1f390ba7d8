// Loads each given file into a slideshow picture window (832 x 576, as on a 1024 x 768 screen)
// in a fresh process and reports, per file, whether it loaded, how long the load and the
// composition took, the decoded size and how far the peak working set grew.
// Usage: picture_memory_probe REPORT_FILE FILE...
// The report has one line per file:
//   name<TAB>loaded (0/1)<TAB>milliseconds<TAB>width<TAB>height<TAB>peak before (KB)<TAB>after (KB)
#include <objbase.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "framework/module.h"
#include "screensaver/picture_window.h"

namespace {

std::size_t PeakKilobytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize / 1024;
}

double Now() {
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(count.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  if (__argc < 3) return 2;
  std::FILE* report = std::fopen(__argv[1], "w");
  if (!report) return 3;
  fw::Module().Init(instance);
  screensaver::PictureWindow window;
  window.Create(nullptr);
  // A first composition, so that what every composition needs is counted before.
  window.LoadPicture("", 1.0, 832, 576);
  window.Compose(imaging::FitMode::Contain, nullptr);
  for (int i = 2; i < __argc; ++i) {
    const std::size_t before = PeakKilobytes();
    const double start = Now();
    const bool loaded = window.LoadPicture(__argv[i], 1.0, 832, 576);
    window.Compose(imaging::FitMode::Contain, nullptr);
    const double ms = Now() - start;
    std::fprintf(report, "%s\t%d\t%.1f\t%d\t%d\t%zu\t%zu\n", __argv[i], loaded ? 1 : 0, ms, window.PictureWidth(),
                 window.PictureHeight(), before, PeakKilobytes());
    window.ClearPicture();
  }
  std::fclose(report);
  window.Destroy();
  return 0;
}
