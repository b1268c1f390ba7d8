// Icons of the program's resources at the size a DPI needs. The icon files hold an image for
// each common size, and LoadImage with a size takes the nearest image of the file (Windows 7 has
// no LoadIconWithScaleDown, and this gives the same pick), so nothing is stretched by the system.
#pragma once
#include "framework/handles.h"
#include "framework/win32.h"

namespace fw {

// Icon `resource` with `pixels` (given at 96 dpi) scaled to `dpi`; the caller destroys it.
HICON LoadIconForDpi(int resource, int pixels, int dpi);

// Sets `window`'s title-bar and task-switch icons to `resource` at `dpi` (the window's when 0);
// `big` and `small` own them (and must outlive the window's use of them).
void SetWindowIcons(HWND window, int resource, IconHandle& big, IconHandle& small, int dpi = 0);

// The new DPI that WM_DPICHANGED carries (the same for x and y).
inline int DpiOfChange(WPARAM wParam) { return LOWORD(wParam); }

}  // namespace fw
