// Runs the program's desktop snow alone for a while, for measurements and screenshots.
// Usage: snow_run.exe COUNT SPEED SECONDS RESULTFILE [FLAKE NAME]
// Stores the given count, speed and flake in the settings, starts a SnowField, dispatches
// messages for SECONDS and writes "ticks=N seconds=S". The values it stored are removed again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/settings_store.h"
#include "framework/module.h"
#include "snow/snow_field.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 5) return 2;
  fw::Module().Init(instance);
  const int seconds = std::atoi(__argv[3]);
  app::Settings().PutString("Flock", "cnt", __argv[1]);
  app::Settings().PutString("Flock", "time", __argv[2]);
  if (__argc > 5) app::Settings().PutString("Flock", "FLC_NEU", __argv[5]);

  long ticks = 0;
  double elapsed = 0;
  {
    snow::SnowField field;
    field.Start();
    const DWORD start = ::GetTickCount();
    ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ticks = field.Ticks();
    elapsed = (::GetTickCount() - start) / 1000.0;
  }
  for (const char* key : {"cnt", "time", "FLC_NEU"}) app::Settings().DeleteValue("Flock", key);

  if (FILE* f = std::fopen(__argv[4], "w")) {
    std::fprintf(f, "ticks=%ld seconds=%.3f\n", ticks, elapsed);
    std::fclose(f);
  }
  fw::Module().Term();
  return 0;
}
