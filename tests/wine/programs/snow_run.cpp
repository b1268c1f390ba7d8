// Runs the program's desktop snow alone for a while, for measurements and screenshots.
// Usage: snow_run.exe COUNT SPEED SECONDS RESULTFILE [FLAKE NAME | -page] [-liegen]
// With -page the snow page is shown in a window of the main window's size and starts the snow;
// with -liegen the snow settles ("Schnee bleibt liegen").
// Stores the given count, speed and flake in the settings, starts a SnowField, dispatches
// messages for SECONDS and writes "ticks=N seconds=S". The values it stored are removed again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/settings_store.h"
#include "framework/module.h"
#include "snow/snow_field.h"
#include "snow/snow_page.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (__argc < 5) return 2;
  fw::Module().Init(instance);
  const int seconds = std::atoi(__argv[3]);
  const char* resultFile = __argv[4];
  sys::Settings().PutString("Flock", "cnt", __argv[1]);
  sys::Settings().PutString("Flock", "time", __argv[2]);
  bool page = false;
  bool settle = false;
  for (int i = 5; i < __argc; ++i) {
    const std::string a = __argv[i];
    if (a == "-page") {
      page = true;
    } else if (a == "-liegen") {
      settle = true;
    } else {
      sys::Settings().PutString("Flock", "FLC_NEU", a);
    }
  }
  sys::Settings().PutString("Flock", "liegen", settle ? "1" : "0");

  long ticks = 0;
  double elapsed = 0;
  {
    snow::SnowField own{sys::Settings()};
    snow::SnowPage snowPage(own);
    fw::OwnedWindow frame;
    if (page) {
      RECT size{0, 0, 406, 222};  // the main window's dialog units
      frame.Reset(::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_BORDER, 20, 20, 700, 420, nullptr, nullptr,
                                    instance, nullptr));
      own.Start();
      snowPage.Create(frame.Hwnd());
      ::MapDialogRect(snowPage.Hwnd(), &size);
      ::SetWindowPos(frame.Hwnd(), nullptr, 0, 0, size.right, size.bottom, SWP_NOMOVE | SWP_NOZORDER);
      ::SetWindowPos(snowPage.Hwnd(), nullptr, 8, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      ::ShowWindow(frame.Hwnd(), SW_SHOWNA);
      ::ShowWindow(snowPage.Hwnd(), SW_SHOW);
    } else {
      own.Start();
    }
    snow::SnowField& field = own;
    const DWORD start = ::GetTickCount();
    // Tells a measuring script that the windows are made and the snow runs.
    if (FILE* f = std::fopen(resultFile, "w")) std::fclose(f);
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
  for (const char* key : {"cnt", "time", "FLC_NEU", "liegen"}) sys::Settings().DeleteValue("Flock", key);

  if (FILE* f = std::fopen(resultFile, "w")) {
    std::fprintf(f, "ticks=%ld seconds=%.3f\n", ticks, elapsed);
    std::fclose(f);
  }
  fw::Module().Term();
  return 0;
}
