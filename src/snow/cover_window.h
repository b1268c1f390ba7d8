// One snow cover on the screen: a click-through layered window as wide as the snow on its
// ledge and as high as the snow may grow, standing on the ledge. Like a flake it never takes
// the focus or the mouse. Made on the UI thread; its bitmap grows when the snow needs more room
// and is otherwise reused.
#pragma once
#include <cstdint>

#include "framework/handles.h"
#include "framework/window_ref.h"
#include "snow/core/snow_cover.h"

namespace snow {

class CoverWindow {
 public:
  CoverWindow() = default;
  ~CoverWindow() { Destroy(); }
  CoverWindow(const CoverWindow&) = delete;
  CoverWindow& operator=(const CoverWindow&) = delete;

  // Draws the slot's snow `rows` pixels high and shows it over the ledge; false when the
  // window or its bitmap could not be made.
  bool Show(const CoverSlot& slot, int rows, bool topmost);
  void Hide();
  void SetTopmost(bool on);
  void Destroy();
  HWND Hwnd() const { return window_.Hwnd(); }
  bool Shown() const { return shown_; }

 private:
  bool Ensure(int width, int rows, bool topmost);

  fw::OwnedWindow window_;
  fw::MemoryDC dc_;
  fw::Bitmap bitmap_;
  HGDIOBJ previous_ = nullptr;  // the DC's own bitmap, put back before ours is deleted
  std::uint32_t* bits_ = nullptr;
  int width_ = 0;  // of the bitmap
  int rows_ = 0;
  bool shown_ = false;
};

}  // namespace snow
