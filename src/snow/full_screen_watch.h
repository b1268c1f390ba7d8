// The system's side of the pause on full screen: the monitors, and the client rectangle of
// the window in the foreground, as the snow worker's tick asks for it.
#pragma once
#include "framework/win32.h"

#include "snow/core/full_screen.h"

namespace snow {

// The desktop and the shell's own windows (desktop, task bar): they cover the screen without
// being a full-screen program, and carry no settling snow.
bool IsShellWindow(HWND window);

// Every monitor's rectangle; called on the UI thread at start and when the display changes.
MonitorLayout ReadMonitorLayout();

// Used by one thread (the snow worker), once per tick.
class ForegroundWatch {
 public:
  // Ticks after which a foreground window that stayed is looked at again: it may have been
  // switched to full screen (or back) without another window coming to the front.
  static constexpr int kRecheckTicks = 20;

  // The foreground window's client rectangle in screen coordinates; false when no window
  // could cover a monitor: none, the desktop or the shell, a hidden or minimised one. One
  // GetForegroundWindow per call; the window itself is looked at only when the foreground
  // changed, or every kRecheckTicks calls.
  bool Query(ScreenRect& client);
  // Forgets the last answer (the next query looks again).
  void Reset() { examined_ = false; }

 private:
  bool Examine(HWND window, ScreenRect& client) const;

  HWND last_ = nullptr;
  bool examined_ = false;
  bool lastCovers_ = false;
  ScreenRect lastClient_;
  int sinceExamined_ = 0;
};

}  // namespace snow
