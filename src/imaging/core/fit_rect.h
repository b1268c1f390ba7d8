// Where a picture is drawn inside an area: cropped to fill it (cover) or shrunk to fit (contain).
#pragma once

namespace imaging {

enum class FitMode { Cover = 0, Contain = 1 };

// Same member layout as a Win32 RECT.
struct Rect {
  int left;
  int top;
  int right;
  int bottom;
  friend bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// The rectangle, relative to the area's top-left corner, at which a pictureWidth x pictureHeight
// picture is drawn inside an areaWidth x areaHeight area. Scale factors are single precision;
// centring halves integers toward zero. An empty area or picture gives an empty rectangle.
Rect FitRect(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight, FitMode mode);

}  // namespace imaging
