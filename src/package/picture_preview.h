// The builder's picture preview: a borderless, click-through popup over the dialog that shows
// one picture shrunk to fit on black.
#pragma once
#include <string>

#include "framework/window_ref.h"
#include "imaging/dib_image.h"

namespace package {

class PicturePreview : public fw::OwnedWindow {
 public:
  bool Create(HWND owner);
  // False when the picture cannot be loaded; the preview then shows black.
  bool LoadPicture(const std::string& path);
  // Over the screen rectangle, shown without activation.
  void Place(const RECT& screen);
  const std::string& Path() const { return path_; }
  const imaging::DibImage& Image() const { return image_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);

  imaging::DibImage image_;
  std::string path_;
};

}  // namespace package
