/*
 * Turns the system's window and monitor enumerations into plain lists for the settling snow.
 * ReadWindows and ReadMonitors empty their lists, then start an enumeration whose callback filters
 * and adds one entry at a time. The callbacks have no object of their own, so their context
 * travels as a pointer in the LPARAM.
 */
#include "snow/window_edges.h"

#include "snow/full_screen_watch.h"

namespace snow {

namespace {

constexpr DWORD kCloakedAttribute = 14;  // DWMWA_CLOAKED: another virtual desktop, a suspended app

// Lives on ReadWindows' stack; that is enough, because EnumWindows returns after the last
// callback.
struct Reading {
  const WindowEdges* edges;
  WindowList* list;
};

struct MonitorReading {
  MonitorLayout* monitors;
  MonitorLayout* work;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  auto* reading = reinterpret_cast<MonitorReading*>(context);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // A monitor that can't be read is left out of both layouts, so their entries still pair up by
  // index.
  if (!::GetMonitorInfoA(monitor, &info)) return TRUE;
  const RECT& m = info.rcMonitor;
  const RECT& w = info.rcWork;
  reading->monitors->Add(ScreenRect{m.left, m.top, m.right, m.bottom});
  reading->work->Add(ScreenRect{w.left, w.top, w.right, w.bottom});
  return TRUE;
}

}  // namespace

WindowEdges::WindowEdges() : process_(::GetCurrentProcessId()) {
  // Looked up at run time: the program imports only what every Windows has.
  dwm_ = ::LoadLibraryA("dwmapi.dll");
  if (dwm_)
    cloakQuery_ =
        reinterpret_cast<CloakQuery>(reinterpret_cast<void*>(::GetProcAddress(dwm_, "DwmGetWindowAttribute")));
}

WindowEdges::~WindowEdges() {
  // cloakQuery_ points into this library and must not be called afterwards.
  if (dwm_) ::FreeLibrary(dwm_);
}

// Without the query, or when it fails, a window counts as not cloaked and stays in the list.
bool WindowEdges::Cloaked(HWND window) const {
  if (!cloakQuery_) return false;
  DWORD cloaked = 0;
  return SUCCEEDED(cloakQuery_(window, kCloakedAttribute, &cloaked, sizeof cloaked)) && cloaked != 0;
}

BOOL CALLBACK WindowEdges::AddWindow(HWND window, LPARAM context) {
  auto* reading = reinterpret_cast<Reading*>(context);
  // FALSE ends the whole enumeration, while TRUE below just skips one window. As the topmost come
  // first, a full list lacks the lowest ones.
  if (reading->list->count >= kMaxTopWindows) return FALSE;
  const LONG_PTR style = ::GetWindowLongPtrA(window, GWL_STYLE);
  if (!(style & WS_VISIBLE) || (style & WS_MINIMIZE)) return TRUE;
  const LONG_PTR exStyle = ::GetWindowLongPtrA(window, GWL_EXSTYLE);
  if (exStyle & WS_EX_TRANSPARENT) return TRUE;  // the mouse passes through: an overlay
  RECT r;
  // Fails for a window closed since the enumeration reached it; an empty rectangle has no edge to
  // offer.
  if (!::GetWindowRect(window, &r) || r.right <= r.left || r.bottom <= r.top) return TRUE;
  if (IsShellWindow(window) || reading->edges->Cloaked(window)) return TRUE;
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  const bool carries = !(exStyle & WS_EX_TOOLWINDOW) && process != reading->edges->process_;
  reading->list->Add(reinterpret_cast<std::uintptr_t>(window), ScreenRect{r.left, r.top, r.right, r.bottom},
                     carries);
  return TRUE;
}

void WindowEdges::ReadWindows(WindowList& list) const {
  list.Clear();
  Reading reading{this, &list};
  ::EnumWindows(&AddWindow, reinterpret_cast<LPARAM>(&reading));
}

void WindowEdges::ReadMonitors(MonitorLayout& monitors, MonitorLayout& work) {
  // Add appends, so a repeated read has to start from zero.
  monitors.count = 0;
  work.count = 0;
  MonitorReading reading{&monitors, &work};
  ::EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&reading));
}

}  // namespace snow
