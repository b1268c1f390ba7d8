/*
 * Keeps one layered window and a 32-bit bitmap selected into a memory DC: Show has Ensure make or
 * grow them, draws the snow into the bits and presents the used part. The bitmap never shrinks
 * before Destroy, so its width, not the snow's, is the drawing stride.
 */
#include "snow/cover_window.h"

#include "imaging/layered.h"

namespace snow {

bool CoverWindow::Ensure(int width, int rows, bool topmost) {
  // `topmost` counts only at creation; SetTopmost changes an existing window.
  if (!window_.Hwnd()) {
    const DWORD exStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE |
                          (topmost ? WS_EX_TOPMOST : 0);
    window_.Reset(::CreateWindowExA(exStyle, "STATIC", "", WS_POPUP | WS_DISABLED, 0, 0, 1, 1, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr));
    if (!window_.Hwnd()) return false;
  }
  if (!dc_.Get()) return false;
  // With width_ 160, a request for 200 makes 300, and a later 280 reuses it.
  if (width <= width_ && rows <= rows_ && bitmap_) return true;
  // Grown with room to spare, so that snow spreading along its ledge rarely needs a new one.
  const int w = width > width_ ? width + width / 2 : width_;
  const int h = rows > rows_ ? rows : rows_;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // rows top down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  fw::Bitmap bitmap(::CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return false;
  HGDIOBJ old = ::SelectObject(dc_.Get(), bitmap.Get());
  // Only the first call returns the DC's own bitmap; later ones return ours.
  if (!previous_) previous_ = old;
  // The new bitmap is already selected, so the old one can be deleted.
  bitmap_ = std::move(bitmap);
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = w;
  rows_ = h;
  return true;
}

bool CoverWindow::Show(const CoverSlot& slot, int rows, bool topmost) {
  if (!slot.HasSnow() || rows <= 0) {
    Hide();
    return true;
  }
  const int width = (slot.last - slot.first + 1) * kCoverColumnPixels;
  if (!Ensure(width, rows, topmost)) return false;
  DrawCover(slot, slot.first, slot.last, rows, bits_, width_);
  ::GdiFlush();
  // The bottom row ends just above the ledge: y 500 with 12 rows covers 488 to 499.
  const POINT at{slot.left + slot.first * kCoverColumnPixels, slot.y - rows};
  if (!imaging::PresentFromDC(window_.Hwnd(), dc_.Get(), at, SIZE{width, rows}, 255)) return false;
  if (!shown_) {
    ::ShowWindow(window_.Hwnd(), SW_SHOWNOACTIVATE);
    shown_ = true;
  }
  return true;
}

void CoverWindow::Hide() {
  if (shown_ && window_.Hwnd()) ::ShowWindow(window_.Hwnd(), SW_HIDE);
  shown_ = false;
}

void CoverWindow::SetTopmost(bool on) {
  if (window_.Hwnd())
    ::SetWindowPos(window_.Hwnd(), on ? HWND_TOPMOST : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CoverWindow::Destroy() {
  window_.Reset();
  shown_ = false;
  // GDI does not delete a bitmap still selected into a DC, so this precedes the Reset.
  if (previous_ && dc_.Get()) ::SelectObject(dc_.Get(), previous_);
  previous_ = nullptr;
  bitmap_.Reset();
  bits_ = nullptr;
  width_ = rows_ = 0;
}

}  // namespace snow
