// Windows with per-pixel alpha: UpdateLayeredWindow and SetLayeredWindowAttributes looked up in
// USER32 once per process, the test that decides whether callers use them, and the three ways
// of presenting a window with them.
#pragma once
#include <cstdint>

#include "framework/handles.h"
#include "framework/win32.h"

namespace imaging {

// The function was found and the screen shows at least 16 bits per pixel. Callers ask once when
// their window is made and keep the answer.
bool LayeredAvailable();

// One owned 32-bit DIB section of premultiplied pixels, shown as the whole content of a window.
class LayeredSprite {
 public:
  LayeredSprite();
  virtual ~LayeredSprite() = default;
  LayeredSprite(const LayeredSprite&) = delete;
  LayeredSprite& operator=(const LayeredSprite&) = delete;

  // Copies the caller's buffer (program format, left as it is, so that many sprites can share
  // one picture) into a new bitmap, premultiplied, that replaces the previous one. False when
  // the bitmap cannot be made (the previous one then stays).
  bool SetPixels(int width, int height, const std::uint8_t* pixels);
  // Makes the window layered and shows the bitmap as its content. Each call in the process
  // places the window 22 pixels further up and left off the screen (-22, -44, ...), so that it
  // appears only when its owner moves it.
  void Present(HWND window, BYTE alpha) const;
  // Copies the bitmap at its own size to (x, y).
  void DrawAt(HDC dc, int x, int y) const;

  HBITMAP Bitmap() const { return bitmap_.Get(); }

 private:
  fw::Bitmap bitmap_;
};

// One UpdateLayeredWindow call from a memory DC holding a premultiplied bitmap: the window (made
// layered first) is placed at `position` (screen coordinates) with `size`. False when the
// function is missing or the call fails.
bool PresentFromDC(HWND window, HDC memoryDC, POINT position, SIZE size, BYTE alpha);

// Constant transparency with a colour key: pixels of `key` vanish, the rest shows at the alpha
// of AlphaFromPercent(percent). Nothing happens without UpdateLayeredWindow.
void SetWindowAlphaPercent(HWND window, int percent, COLORREF key);

}  // namespace imaging
