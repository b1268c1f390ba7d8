#include "snow/full_screen_watch.h"

#include <cstring>

namespace snow {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT rect, LPARAM layout) {
  reinterpret_cast<MonitorLayout*>(layout)->Add(ScreenRect{rect->left, rect->top, rect->right, rect->bottom});
  return TRUE;
}

}  // namespace

bool IsShellWindow(HWND window) {
  if (window == ::GetDesktopWindow() || window == ::GetShellWindow()) return true;
  char name[32] = {};
  ::GetClassNameA(window, name, sizeof name);
  return std::strcmp(name, "Progman") == 0 || std::strcmp(name, "WorkerW") == 0 ||
         std::strcmp(name, "Shell_TrayWnd") == 0;
}

MonitorLayout ReadMonitorLayout() {
  MonitorLayout layout;
  ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&layout));
  return layout;
}

bool ForegroundWatch::Query(ScreenRect& client) {
  HWND window = ::GetForegroundWindow();
  if (!examined_ || window != last_ || ++sinceExamined_ >= kRecheckTicks) {
    last_ = window;
    examined_ = true;
    sinceExamined_ = 0;
    lastCovers_ = Examine(window, lastClient_);
  }
  client = lastClient_;
  return lastCovers_;
}

// Neither call sends the window a message: a hung program in front cannot stall the worker.
bool ForegroundWatch::Examine(HWND window, ScreenRect& client) const {
  if (!window || IsShellWindow(window)) return false;
  // The client rectangle, not the window's: a maximised window's caption and frame keep it
  // from covering its monitor, a borderless full-screen one covers it.
  WINDOWINFO info{};
  info.cbSize = sizeof info;
  if (!::GetWindowInfo(window, &info)) return false;
  if (!(info.dwStyle & WS_VISIBLE) || (info.dwStyle & WS_MINIMIZE)) return false;
  client = ScreenRect{info.rcClient.left, info.rcClient.top, info.rcClient.right, info.rcClient.bottom};
  return true;
}

}  // namespace snow
