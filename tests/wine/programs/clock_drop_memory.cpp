// Drops oversized files on a desktop clock as its background picture and reports, per file,
// whether the clock took it, how long the drop took and how far the peak working set grew.
// Usage: clock_drop_memory REPORT_FILE FILE...
// Exit code 0 when every file was refused; the report has one line per file:
//   name<TAB>taken (0/1)<TAB>milliseconds<TAB>peak working set before (KB)<TAB>after (KB)
// Writes its settings into the section "ClockDropMemory" of the current prefix.
#include <objbase.h>
#include <psapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "system/settings_store.h"
#include "clock/core/skin_roles.h"
#include "clock/desktop_clock.h"
#include "framework/win32.h"

namespace {

const char kSection[] = "ClockDropMemory";

std::size_t PeakKilobytes() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize / 1024;
}

HDROP MakeDrop(const std::string& path) {
  HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size());
  ::GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ::CoInitialize(nullptr);
  if (__argc < 3) return 2;
  std::FILE* report = std::fopen(__argv[1], "w");
  if (!report) return 3;
  const std::string role = clk::RoleName(clk::kBackground);
  sys::Settings().PutString(kSection, role, "");
  sys::Settings().PutInt(kSection, role + "_use", 0);

  clk::DesktopClock clock{sys::Settings()};
  clock.SetSection(kSection);
  if (!clock.CreateClockWindow(nullptr)) return 4;
  int taken = 0;
  for (int i = 2; i < __argc; ++i) {
    const std::string path = __argv[i];
    const std::size_t before = PeakKilobytes();
    const DWORD start = ::GetTickCount();
    clock.SetDropRole(clk::kBackground);
    ::SendMessageA(clock.Hwnd(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(path)), 0);
    const DWORD elapsed = ::GetTickCount() - start;
    const bool took = sys::Settings().GetString(kSection, role, "") == path;
    taken += took ? 1 : 0;
    std::fprintf(report, "%s\t%d\t%lu\t%zu\t%zu\n", path.c_str(), took ? 1 : 0, static_cast<unsigned long>(elapsed),
                 before, PeakKilobytes());
  }
  std::fclose(report);
  return taken == 0 ? 0 : 1;
}
