/*
 * Finds a DPI in steps: a window or point becomes a monitor, the monitor is asked through shcore,
 * and the screen DC's value answers when that fails. The newer system calls are looked up at run
 * time, so the program still starts on a Windows without them.
 */
#include "framework/dpi.h"

#include "framework/handles.h"

namespace fw {

namespace {

// shcore's GetDpiForMonitor, present from Windows 8.1; looked up once.
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

GetDpiForMonitorFunction MonitorDpiFunction() {
  static const GetDpiForMonitorFunction function = [] {
    HMODULE shcore = ::LoadLibraryA("shcore.dll");
    // The library is not freed, because the cached pointer must stay valid.
    return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(
                        reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  return function;
}

constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

}  // namespace

int SystemDpi() {
  WindowDC screen(nullptr);
  const int dpi = screen.Get() ? ::GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
  // Turns a missing DC or a zero reading into kBaseDpi, so sizes do not scale to nothing.
  return dpi > 0 ? dpi : kBaseDpi;
}

int MonitorDpi(HMONITOR monitor) {
  UINT x = 0, y = 0;
  if (monitor) {
    if (GetDpiForMonitorFunction get = MonitorDpiFunction())
      if (SUCCEEDED(get(monitor, kEffectiveDpi, &x, &y)) && x > 0) return static_cast<int>(x);
  }
  return SystemDpi();
}

int WindowDpi(HWND window) {
  return MonitorDpi(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

void KeepPixelsOnDpiChange(HWND dialog) {
  using SetBehaviour = BOOL(WINAPI*)(HWND, int, int);
  static const SetBehaviour set = reinterpret_cast<SetBehaviour>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetDialogDpiChangeBehavior")));
  constexpr int kDisableAll = 1;  // DDC_DISABLE_ALL
  // The first value is the mask of bits to change, the second their new state.
  if (set && dialog) set(dialog, kDisableAll, kDisableAll);
}

int PointDpi(POINT point) { return MonitorDpi(::MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY)); }

}  // namespace fw
