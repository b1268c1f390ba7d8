/*
 * Shows one picture on black in a popup that takes neither clicks nor focus. Create hands `this`
 * to the window, and Proc fetches it back to paint; the object must therefore keep its address
 * while the window lives. LoadPicture swaps the image and repaints at once, and Place gives the
 * initially hidden window its position and size.
 */
#include "package/picture_preview.h"

#include "framework/handles.h"
#include "framework/module.h"
#include "imaging/core/fit_rect.h"
#include "imaging/load_image.h"

namespace package {

namespace {

const char kClassName[] = "GlimmerfallPicturePreview";

}  // namespace

bool PicturePreview::Create(HWND owner) {
  HINSTANCE instance = fw::Module().Instance();
  WNDCLASSA wc{};
  // The class is registered only once per module; later previews find it already there.
  if (!::GetClassInfoA(instance, kClassName, &wc)) {
    wc.lpfnWndProc = &PicturePreview::Proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    ::RegisterClassA(&wc);
  }
  HWND hwnd = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, kClassName, "",
                                WS_POPUP | WS_BORDER, 0, 0, 10, 10, owner, nullptr, instance, this);
  Reset(hwnd);
  return hwnd != nullptr;
}

bool PicturePreview::LoadPicture(const std::string& path) {
  path_ = path;
  // The old picture goes first, so a failed load leaves none of it on screen, though Path()
  // already names the new file.
  image_.Clear();
  const bool ok = imaging::LoadImageFile(path, image_);
  if (hwnd_) ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return ok;
}

void PicturePreview::Place(const RECT& r) {
  ::SetWindowPos(hwnd_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void PicturePreview::Paint(HDC dc) {
  RECT client = ClientRect();
  fw::Brush black(::CreateSolidBrush(RGB(0, 0, 0)));
  ::FillRect(dc, &client, black.Get());
  if (image_.IsEmpty()) return;
  const imaging::Rect at = imaging::FitRect(client.right, client.bottom, image_.Width(), image_.Height(),
                                            imaging::FitMode::Contain);
  fw::MemoryDC source(dc);
  // Declared after `source`, the guard is destroyed before the DC it selects into.
  fw::SelectGuard select(source.Get(), image_.Source());
  ::SetStretchBltMode(dc, HALFTONE);
  ::StretchBlt(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, source.Get(), 0, 0, image_.Width(),
               image_.Height(), SRCCOPY);
}

LRESULT CALLBACK PicturePreview::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  // Null before WM_NCCREATE and after WM_NCDESTROY, hence the check in WM_PAINT.
  auto* self = reinterpret_cast<PicturePreview*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_PAINT:
      if (self) {
        fw::PaintDC paint(hwnd);
        self->Paint(paint.Get());
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so claiming the background as erased avoids
      // flicker.
      return 1;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_NCDESTROY:
      ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      break;
  }
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace package
