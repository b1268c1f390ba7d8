// The system's side of settling snow: the top-level windows on the screen in z-order, which of
// them carry snow, and the monitors with their work areas. Used by the snow worker; none of its
// calls sends a message to another program's window, so a hung program cannot stall the snow.
#pragma once
#include "framework/win32.h"

#include "snow/core/ledges.h"

namespace snow {

class WindowEdges {
 public:
  WindowEdges();
  ~WindowEdges();
  WindowEdges(const WindowEdges&) = delete;
  WindowEdges& operator=(const WindowEdges&) = delete;

  // Visible, not minimised, not cloaked windows, top first, leaving out the shell's and the
  // click-through ones (flakes, snow covers and the like). Tool windows and the program's own
  // windows hide what lies under them but carry no snow.
  void ReadWindows(WindowList& list) const;
  // Every monitor's full and work rectangle, in the same order.
  static void ReadMonitors(MonitorLayout& monitors, MonitorLayout& work);

 private:
  static BOOL CALLBACK AddWindow(HWND window, LPARAM context);
  bool Cloaked(HWND window) const;

  using CloakQuery = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
  HMODULE dwm_ = nullptr;
  CloakQuery cloakQuery_ = nullptr;
  DWORD process_ = 0;
};

}  // namespace snow
