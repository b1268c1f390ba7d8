// Shows two desktop clocks for a while, one drawn and one built from the five test pictures, for
// screenshots and for measuring the clocks' processor time.
// Usage: clock_show SECONDS PICTURE_FOLDER [REPORT_FILE]
// The resources come from Glimmerfall.exe beside this program. Writes its settings into the
// sections "Desktopuhr" and "ClockShow" of the current prefix.
#include <objbase.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/settings_store.h"
#include "clock/desktop_clock.h"
#include "framework/module.h"
#include "framework/win32.h"

namespace {

// Settings for both clocks are written first, then the windows are created and shown, and a
// message loop keeps them running until a thread timer fires. Processor time is read just before
// and just after that loop, so loading and window creation stay out of the figure. The report is
// written only when a third argument names a file.
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}

void Place(const std::string& section, int x, int y, int size) {
  sys::SettingsStore& s = sys::Settings();
  s.PutInt(section, "x", x);
  s.PutInt(section, "y", y);
  s.PutInt(section, "cx", size);
  s.PutInt(section, "cy", size);
}

double Seconds(const FILETIME& t) {
  // A FILETIME counts steps of 100 nanoseconds, so 5,000,000 of them give 0.5 seconds. The high
  // half is widened before the shift, which would otherwise lose it.
  return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (__argc < 3) return 2;
  const int seconds = std::atoi(__argv[1]);
  const std::string pictures = __argv[2];
  const std::string report = __argc > 3 ? __argv[3] : "";

  HMODULE resources =
      ::LoadLibraryExA((ProgramFolder() + "Glimmerfall.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!resources) return 3;
  fw::Module().Init(reinterpret_cast<HINSTANCE>(resources));

  Place("Desktopuhr", 300, 300, 256);
  Place("ClockShow", 700, 300, 256);
  // The position in this array is the role number, so the order must match the roles and
  // kRoleCount must not exceed five.
  const char* files[] = {"background.png", "dial.png", "hour.png", "minute.png", "second.png"};
  for (int r = 0; r < clk::kRoleCount; ++r) {
    sys::Settings().PutString("ClockShow", clk::RoleName(r), pictures + "\\" + files[r]);
    sys::Settings().PutInt("ClockShow", std::string(clk::RoleName(r)) + "_use", 1);
  }

  clk::DesktopClock drawn{sys::Settings()};
  drawn.SetSection("Desktopuhr");
  clk::DesktopClock skinned{sys::Settings()};
  skinned.SetSection("ClockShow");
  if (!drawn.CreateClockWindow(nullptr) || !skinned.CreateClockWindow(nullptr)) return 4;
  drawn.ShowClock(true, true);
  skinned.ShowClock(true, true);

  FILETIME created, ended, kernelBefore, userBefore, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernelBefore, &userBefore);
  const DWORD start = ::GetTickCount();
  ::SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, nullptr);
  MSG msg;
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    // The timer set above has no window, which tells its message from those of window timers.
    if (msg.message == WM_TIMER && msg.hwnd == nullptr) break;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user);
  // Unsigned subtraction stays right even if the tick counter wraps to zero during the run.
  const double wall = (::GetTickCount() - start) / 1000.0;
  // Kernel and user time are added for the whole process, so both clocks share one figure: 0.15
  // seconds used in 30 gives 0.50 %.
  const double cpu = Seconds(kernel) - Seconds(kernelBefore) + Seconds(user) - Seconds(userBefore);
  if (!report.empty()) {
    if (FILE* f = std::fopen(report.c_str(), "w")) {
      std::fprintf(f, "two clocks, %.1f s: processor %.3f s (%.2f %%)\n", wall, cpu, 100.0 * cpu / wall);
      std::fclose(f);
    }
  }
  ::CoUninitialize();
  return 0;
}
