/*
 * Shows a black bitmap as a layered window with a transparent hole. Create has to succeed first,
 * as Show fails without a window. Show checks the bitmap, writes its alpha bytes in place and
 * makes the window visible only after the picture has been handed over.
 */
#include "screensaver/backdrop.h"

#include <cstdint>
#include <cstdlib>

#include "framework/handles.h"
#include "imaging/layered.h"
#include "res/screensaver_ids.h"

namespace screensaver {

Backdrop::Backdrop() {
  // No controls: Enter and Escape must not destroy the window.
  OnCommand(IDOK, [](fw::Msg&) { return LRESULT{0}; });
  OnCommand(IDCANCEL, [](fw::Msg&) { return LRESULT{0}; });
}

HWND Backdrop::Create(HWND owner) {
  if (!fw::Dialog::Create(IDD_SAVER_BACKDROP, owner)) return nullptr;
  ::EnableWindow(hwnd_, FALSE);
  return hwnd_;
}

bool Backdrop::Show(HBITMAP black, const RECT& area, const RECT& hole) {
  DIBSECTION dib{};
  // GetObjectA fills a whole DIBSECTION only for a DIB section; other bitmaps give no direct
  // access to their pixels.
  if (!hwnd_ || !imaging::LayeredAvailable() || ::GetObjectA(black, sizeof dib, &dib) != sizeof dib ||
      !dib.dsBm.bmBits || dib.dsBm.bmBitsPixel != 32)
    return false;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (dib.dsBm.bmWidth != width || std::abs(dib.dsBm.bmHeight) != height) return false;
  ::GdiFlush();
  // Black stays black; only the alpha bytes change, so the bitmap still erases the window.
  auto* pixels = static_cast<std::uint8_t*>(dib.dsBm.bmBits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool inHole = x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom;
      // Alpha is the fourth byte of a pixel: with width 800, x 2 and y 1 it is byte 802 * 4 + 3 =
      // 3211.
      pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = inHole ? 0 : 255;
    }
  fw::MemoryDC source(nullptr);
  fw::SelectGuard select(source.Get(), black);
  if (!imaging::PresentFromDC(hwnd_, source.Get(), POINT{area.left, area.top}, SIZE{width, height}, 255))
    return false;
  ::ShowWindow(hwnd_, SW_SHOWNA);
  return true;
}

}  // namespace screensaver
