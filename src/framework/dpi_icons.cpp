/*
 * Loads icons at a DPI's pixel size and swaps a window's pair, with the caller's handles keeping
 * ownership.
 */
#include "framework/dpi_icons.h"

#include "framework/dpi.h"
#include "framework/module.h"

namespace fw {

HICON LoadIconForDpi(int resource, int pixels, int dpi) {
  const int side = ScaleForDpi(pixels, dpi);
  // Loaded without LR_SHARED, so the icon belongs to the caller and needs DestroyIcon.
  return static_cast<HICON>(
      ::LoadImageA(Module().Instance(), MAKEINTRESOURCEA(resource), IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
}

void SetWindowIcons(HWND window, int resource, IconHandle& big, IconHandle& small, int dpi) {
  // Settled once here, so both icons use the same DPI.
  if (dpi <= 0) dpi = WindowDpi(window);
  HICON newBig = LoadIconForDpi(resource, 32, dpi);
  HICON newSmall = LoadIconForDpi(resource, 16, dpi);
  ::SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(newBig));
  ::SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(newSmall));
  // The old ones go only once the window holds the new ones.
  big.Reset(newBig);
  small.Reset(newSmall);
}

}  // namespace fw
