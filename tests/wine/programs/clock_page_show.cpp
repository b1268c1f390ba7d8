// Shows the clock page in a plain frame window for a while, for looking at its layout.
// Usage: clock_page_show SECONDS. The resources come from Glimmerfall.exe beside this program.
#include <objbase.h>

#include <cstdlib>
#include <string>

#include "clock/clock_page.h"
#include "framework/module.h"
#include "framework/win32.h"

// Loads Glimmerfall.exe as a data file and makes it the resource module before the page is created
// from it. The ClockRuntime is started before the page joins the frame, and messages then run
// until a thread timer ends the wait, five seconds by default. Exit code 3 means that the
// resources did not load, 4 that the page could not be created.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  const int seconds = __argc > 1 ? std::atoi(__argv[1]) : 5;
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  folder = folder.substr(0, folder.find_last_of("\\/") + 1);
  HMODULE resources = ::LoadLibraryExA((folder + "Glimmerfall.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!resources) return 3;
  fw::Module().Init(reinterpret_cast<HINSTANCE>(resources));

  fw::OwnedWindow frame(::CreateWindowExA(WS_EX_CONTROLPARENT, "#32770", "Glimmerfall", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                          40, 40, 700, 320, nullptr, nullptr, instance, nullptr));
  clk::ClockRuntime clock{sys::Settings()};
  // The page is given the runtime, so the runtime is declared first and destroyed last.
  clk::ClockPage page(clock, sys::Settings());
  clock.Start();
  if (!page.Create(frame.Hwnd())) return 4;
  ::ShowWindow(page.Hwnd(), SW_SHOW);
  ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // Only a timer without a window ends the loop; window timers are dispatched as usual.
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
    if (::IsDialogMessageA(frame.Hwnd(), &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  ::CoUninitialize();
  return 0;
}
