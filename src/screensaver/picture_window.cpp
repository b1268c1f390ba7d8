#include "screensaver/picture_window.h"

#include <algorithm>
#include <cstring>

#include "framework/dpi.h"
#include "framework/module.h"
#include "imaging/core/premultiply.h"
#include "imaging/layered.h"
#include "imaging/picture_loader.h"
#include "imaging/png_reader.h"
#include "res/screensaver_ids.h"
#include "screensaver/core/frame_mask.h"

namespace screensaver {

namespace {

// Asks the window's thread to show the composition made on another thread.
const UINT kPresentMessage = WM_APP + 0x53;

const COLORREF kCaptionColour = 0xC8C8C8;
const int kCaptionHeight = 100;

HBITMAP NewDib(int width, int height, std::uint8_t** bits) {
  void* memory = nullptr;
  HBITMAP bitmap = fw::CreateDib32(width, height, &memory);
  *bits = bitmap ? static_cast<std::uint8_t*>(memory) : nullptr;
  return bitmap;
}

// A copy of premultiplied pixels in a new DIB section.
HBITMAP DibFromPixels(int width, int height, const std::uint8_t* pixels) {
  std::uint8_t* bits = nullptr;
  HBITMAP bitmap = NewDib(width, height, &bits);
  if (bitmap) std::memcpy(bits, pixels, static_cast<std::size_t>(width) * height * 4);
  return bitmap;
}

imaging::Rect Clip(const imaging::Rect& r, int width, int height) {
  return imaging::Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
}

}  // namespace

PictureWindow::PictureWindow() {
  OnMessage(WM_INITDIALOG, [this](fw::Msg& m) {
    layered_ = imaging::LayeredAvailable();
    fw::KeepPixelsOnDpiChange(m.hwnd);
    return LRESULT{TRUE};
  });
  OnMessage(kPresentMessage, [this](fw::Msg&) {
    Present();
    return LRESULT{0};
  });
  OnMessage(WM_ERASEBKGND, [this](fw::Msg& m) {
    PaintBuffer(reinterpret_cast<HDC>(m.wParam));
    return LRESULT{1};
  });
  OnMessage(WM_PAINT, [this](fw::Msg& m) {
    fw::PaintDC paint(m.hwnd);
    PaintBuffer(paint.Get());
    return LRESULT{0};
  });
  // No controls: Enter and Escape must not destroy the window.
  OnCommand(IDOK, [](fw::Msg&) { return LRESULT{0}; });
  OnCommand(IDCANCEL, [](fw::Msg&) { return LRESULT{0}; });
}

PictureWindow::~PictureWindow() = default;

HWND PictureWindow::Create(HWND owner) { return fw::Dialog::Create(IDD_PICTURE_WINDOW, owner); }

bool PictureWindow::LoadFrame(int resourceId) {
  // The decoder's pixels live only until the bitmap holds their copy.
  imaging::PngReader frameReader;
  if (!frameReader.ReadResource(static_cast<std::uint16_t>(resourceId), "PNG") || !frameReader.Pixels())
    return false;
  const int w = frameReader.Width();
  const int h = frameReader.Height();
  imaging::PremultiplyPixels(frameReader.Pixels(), w, h);
  HBITMAP bitmap = DibFromPixels(w, h, frameReader.Pixels());
  if (!bitmap) {
    ReportBitmapFailure();
    return false;
  }
  frame_.Reset(bitmap);
  frameWidth_ = w;
  frameHeight_ = h;
  return true;
}

void PictureWindow::ClearFrame() { frame_.Reset(); }

void PictureWindow::ReportBitmapFailure() const {
  // A box only on the window's own thread and where the user sees it: owned by the window's
  // top-level owner. The slideshow thread never waits on a question, or ending the
  // screensaver would wait on it too, behind its topmost black window.
  const bool ownThread = hwnd_ && ::GetWindowThreadProcessId(hwnd_, nullptr) == ::GetCurrentThreadId();
  if (notice_ == FailureNotice::MessageBox && ownThread) {
    ::MessageBoxA(::GetAncestor(hwnd_, GA_ROOTOWNER), "dsds", nullptr, MB_OK);
    return;
  }
  ::OutputDebugStringA("Glimmerfall: kein Bitmap für das Bild (dsds)\n");
}

bool PictureWindow::LoadPicture(const std::string& path, double opacity, int targetWidth, int targetHeight) {
  opacity_ = std::clamp(opacity, 0.0, 1.0);
  targetWidth_ = targetWidth;
  targetHeight_ = targetHeight != 0 ? targetHeight : targetWidth;

  // Decoded no larger than needed for the target area, upright, within the pixel budget.
  imaging::LoadedPicture loaded;
  const imaging::PictureResult result = imaging::LoadPictureFile(path, targetWidth_, targetHeight_, &loaded);
  if (result == imaging::PictureResult::NoMemory) ReportBitmapFailure();
  if (result != imaging::PictureResult::Ok) return false;
  picture_ = std::move(loaded.bitmap);
  pictureWidth_ = loaded.width;
  pictureHeight_ = loaded.height;
  pictureOpaque_ = !loaded.premultiplied;
  return true;
}

void PictureWindow::ClearPicture() {
  picture_.Reset();
  pictureWidth_ = pictureHeight_ = 0;
}

bool PictureWindow::Compose(imaging::FitMode mode, const std::string* caption) {
  const int w = targetWidth_;
  const int h = targetHeight_;
  if (w <= 0 || h <= 0) return false;
  auto next = std::make_unique<Composition>();
  next->bitmap.Reset(NewDib(w, h, &next->bits));
  if (!next->bitmap) return false;
  next->width = w;
  next->height = h;
  next->alpha = static_cast<BYTE>(opacity_ * 255);

  const imaging::Rect dest = imaging::FitRect(w, h, pictureWidth_, pictureHeight_, mode);
  if (picture_) {
    // Selected only while drawn: a bitmap in this thread's drawing context could not be
    // selected by the window's thread once it is published.
    fw::MemoryDC dc(nullptr);
    fw::SelectGuard select(dc.Get(), next->bitmap.Get());
    ::SetStretchBltMode(dc.Get(), COLORONCOLOR);
    fw::MemoryDC source(nullptr);
    fw::SelectGuard selectSource(source.Get(), picture_.Get());
    ::StretchBlt(dc.Get(), dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.Get(), 0, 0,
                 pictureWidth_, pictureHeight_, SRCCOPY);
    ::GdiFlush();
  }

  if (frame_) {
    std::uint8_t* frameBits = nullptr;
    fw::Bitmap frameLayer(NewDib(w, h, &frameBits));
    if (!frameLayer) return false;
    {
      fw::MemoryDC layer(nullptr), source(nullptr);
      fw::SelectGuard selectLayer(layer.Get(), frameLayer.Get());
      fw::SelectGuard selectSource(source.Get(), frame_.Get());
      ::SetStretchBltMode(layer.Get(), COLORONCOLOR);
      const imaging::Rect over = mode == imaging::FitMode::Contain ? dest : imaging::Rect{0, 0, w, h};
      ::StretchBlt(layer.Get(), over.left, over.top, over.right - over.left, over.bottom - over.top, source.Get(), 0,
                   0, frameWidth_, frameHeight_, SRCCOPY);
      ::GdiFlush();
    }
    ApplyFrameMask(next->bits, frameBits, static_cast<std::size_t>(w) * h);
  } else if (picture_ && pictureOpaque_) {
    // The system decoder leaves alpha 0. On Windows such pixels add onto the black screen,
    // which looks opaque; some presenters cut alpha-0 pixels out, so say opaque outright.
    const imaging::Rect r = Clip(dest, w, h);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) next->bits[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 255;
  }

  if (caption && !caption->empty()) {
    // Drawn on a layer of its own, so that the text is opaque whatever GDI does to the alpha
    // bytes of a 32-bit bitmap. One line: a long caption is cut at the edge.
    const int th = std::min(kCaptionHeight, h);
    std::uint8_t* textBits = nullptr;
    fw::Bitmap textLayer(NewDib(w, th, &textBits));
    if (textLayer) {
      {
        fw::MemoryDC text(nullptr);
        fw::SelectGuard selectText(text.Get(), textLayer.Get());
        ::SetTextColor(text.Get(), kCaptionColour);
        ::SetBkMode(text.Get(), TRANSPARENT);
        RECT r{0, 0, w, kCaptionHeight};
        ::DrawTextA(text.Get(), caption->c_str(), -1, &r, DT_CENTER | DT_NOPREFIX);
        ::GdiFlush();
      }
      for (std::size_t i = 0, n = static_cast<std::size_t>(w) * th; i < n; ++i) {
        const std::uint8_t* t = textBits + i * 4;
        if (t[0] | t[1] | t[2]) {
          std::uint8_t* p = next->bits + i * 4;
          p[0] = t[0];
          p[1] = t[1];
          p[2] = t[2];
          p[3] = 255;
        }
      }
    }
  }

  {
    std::lock_guard<std::mutex> lock(shownLock_);
    shown_.swap(next);
  }
  return true;  // the previous composition goes here, outside the lock
}

void PictureWindow::Render(imaging::FitMode mode, const std::string* caption) {
  if (!Compose(mode, caption) || !hwnd_) return;
  if (::GetWindowThreadProcessId(hwnd_, nullptr) == ::GetCurrentThreadId())
    Present();
  else
    ::SendMessageA(hwnd_, kPresentMessage, 0, 0);
}

bool PictureWindow::Present() { return Show(nullptr); }

bool PictureWindow::PresentAt(POINT position) { return Show(&position); }

bool PictureWindow::Show(const POINT* position) {
  if (!hwnd_) return false;
  int w = 0, h = 0;
  bool drawn = false;
  {
    std::lock_guard<std::mutex> lock(shownLock_);
    if (!shown_) return false;
    w = shown_->width;
    h = shown_->height;
    fw::MemoryDC source(nullptr);
    fw::SelectGuard select(source.Get(), shown_->bitmap.Get());
    if (!select.Previous()) return false;
    if (layered_) {
      POINT at = position ? *position : POINT{WindowRect().left, WindowRect().top};
      return imaging::PresentFromDC(hwnd_, source.Get(), at, SIZE{w, h}, shown_->alpha);
    }
    // Without layered windows: the composition blended over black, painted by the window.
    fw::WindowDC screen(nullptr);
    std::uint8_t* bits = nullptr;
    if (!clientBuffer_ || clientWidth_ != w || clientHeight_ != h) {
      clientBuffer_.Reset(NewDib(w, h, &bits));
      clientWidth_ = w;
      clientHeight_ = h;
    }
    fw::MemoryDC buffer(nullptr);
    fw::SelectGuard selectBuffer(buffer.Get(), clientBuffer_.Get());
    ::PatBlt(buffer.Get(), 0, 0, w, h, BLACKNESS);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, shown_->alpha, AC_SRC_ALPHA};
    drawn = ::AlphaBlend(buffer.Get(), 0, 0, w, h, source.Get(), 0, 0, w, h, blend) != FALSE;
  }
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (position ? 0 : SWP_NOMOVE);
  ::SetWindowPos(hwnd_, nullptr, position ? position->x : 0, position ? position->y : 0, w, h, flags);
  ::InvalidateRect(hwnd_, nullptr, TRUE);
  return drawn;
}

void PictureWindow::PaintBuffer(HDC dc) const {
  if (!clientBuffer_ || !dc) return;
  fw::MemoryDC source(nullptr);
  fw::SelectGuard select(source.Get(), clientBuffer_.Get());
  ::BitBlt(dc, 0, 0, clientWidth_, clientHeight_, source.Get(), 0, 0, SRCCOPY);
}

std::vector<std::uint8_t> PictureWindow::ComposedPixels(int* width, int* height) const {
  std::lock_guard<std::mutex> lock(shownLock_);
  if (!shown_) return {};
  if (width) *width = shown_->width;
  if (height) *height = shown_->height;
  ::GdiFlush();
  return std::vector<std::uint8_t>(shown_->bits, shown_->bits + static_cast<std::size_t>(shown_->width) * shown_->height * 4);
}

}  // namespace screensaver
