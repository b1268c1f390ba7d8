// Measures what the pause on full screen adds to the snow worker's tick under Wine.
// Usage: full_screen_check_bench.exe SECONDS RESULTFILE
// 1. The desktop snow with 100 flakes at speed 100 and an ordinary window in the foreground
//    runs SECONDS with "Bei Vollbild pausieren" off, then SECONDS with it on: ticks per second.
// 2. On a thread of its own, as the worker asks: the time of one foreground query when the
//    foreground stays (one GetForegroundWindow, and every 20th a look at the window), and of
//    one query that looks at the window each time (the foreground changed on every tick).
// Writes "off_ticks_per_s=... on_ticks_per_s=... query_us=... examine_us=...".
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "framework/module.h"
#include "framework/worker_thread.h"
#include "snow/full_screen_watch.h"
#include "snow/snow_field.h"
#include "system/settings_store.h"

namespace {

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Ticks per second while the loop dispatches messages for `seconds`.
double TicksPerSecond(snow::SnowField& field, int seconds) {
  const long first = field.Ticks();
  LARGE_INTEGER start, end;
  ::QueryPerformanceCounter(&start);
  const UINT_PTR timer = ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) break;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  ::KillTimer(nullptr, timer);
  ::QueryPerformanceCounter(&end);
  return (field.Ticks() - first) / Seconds(start, end);
}

// Microseconds per query, on another thread than the window's (as the worker is); the
// window's thread keeps answering meanwhile.
double QueryMicroseconds(bool examineEach, int calls) {
  double us = 0;
  fw::WorkerThread worker;
  worker.Start([&](fw::WorkerThread&) {
    snow::ForegroundWatch watch;
    snow::ScreenRect client;
    volatile bool covers = false;
    LARGE_INTEGER start, end;
    ::QueryPerformanceCounter(&start);
    for (int i = 0; i < calls; ++i) {
      if (examineEach) watch.Reset();
      covers = watch.Query(client);
    }
    ::QueryPerformanceCounter(&end);
    (void)covers;
    us = Seconds(start, end) * 1e6 / calls;
  });
  worker.AwaitWhilePumping();
  return us;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  fw::Module().Init(instance);
  const int seconds = std::atoi(__argv[1]);
  const char* resultFile = __argv[2];
  sys::Settings().PutString("Flock", "cnt", "100");
  sys::Settings().PutString("Flock", "time", "100");

  // An ordinary window in front: looked at, covering nothing.
  HWND front = ::CreateWindowExA(0, "STATIC", "Vorne", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr,
                                 instance, nullptr);
  ::ShowWindow(front, SW_SHOW);
  ::SetForegroundWindow(front);

  double off = 0, on = 0, query = 0, examine = 0;
  {
    snow::SnowField field{sys::Settings()};
    field.Start();
    field.SetFullScreenPause(false);
    TicksPerSecond(field, 2);  // settle
    off = TicksPerSecond(field, seconds);
    field.SetFullScreenPause(true);
    on = TicksPerSecond(field, seconds);
    field.Stop();
  }
  query = QueryMicroseconds(false, 20000);
  examine = QueryMicroseconds(true, 20000);
  ::DestroyWindow(front);
  for (const char* key : {"cnt", "time", "vollbild_pause"}) sys::Settings().DeleteValue("Flock", key);

  if (FILE* f = std::fopen(resultFile, "w")) {
    std::fprintf(f, "off_ticks_per_s=%.2f on_ticks_per_s=%.2f query_us=%.2f examine_us=%.2f\n", off, on, query,
                 examine);
    std::fclose(f);
  }
  fw::Module().Term();
  return 0;
}
