// Dots per inch of the screen a window is on. The program declares itself per-monitor aware,
// so sizes drawn in pixels (the clock's default size, the ticker bar's height, pictures picked
// for a size) are scaled here; dialog templates scale by themselves with their font.
// Windows before 8.1 know only the system's DPI, which is then the answer for every monitor.
#pragma once
#include "framework/core/dpi_scale.h"
#include "framework/win32.h"

namespace fw {

// The system's DPI (the one of the primary monitor at logon).
int SystemDpi();
// The DPI of `monitor`; the system's DPI when the system cannot tell.
int MonitorDpi(HMONITOR monitor);
// The DPI of the monitor that holds most of `window` (of the primary one for nullptr).
int WindowDpi(HWND window);
// The DPI of the monitor that holds `point` (virtual-screen coordinates).
int PointDpi(POINT point);

// For a dialog whose size is pixels (the clock, a flake, a picture, the ticker bar): it is not
// resized, laid out anew or given a new font when it moves to a monitor of another DPI, as
// Windows 10 (1703 and later) does by itself with the dialogs of a per-monitor aware program.
// Nothing happens where the system has no such call.
void KeepPixelsOnDpiChange(HWND dialog);

}  // namespace fw
