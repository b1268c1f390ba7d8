// Where the clock window and its overlay go on the desktop, and the packed forms in which the
// overlay keeps its centre and size.
#pragma once
#include <cstdint>

#include "clock/core/face_geometry.h"

namespace clk {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

constexpr int kMinimumClockSize = 64;
constexpr int kDefaultClockSize = 192;
// The size used when none is stored: 192 pixels at 96 dpi, grown with `dpi`.
int DefaultClockSize(int dpi);

// A stored or chosen size: at least the minimum and at most `largest` (the shorter side of the
// largest monitor), so that a stored 99999 cannot make giant windows and buffers.
int ClampClockSize(int size, int largest);

Point CentreOf(const Rect& r);

// Left and top edges inclusive, right and bottom exclusive.
bool Contains(const Rect& r, Point p);

// A width x height rectangle centred on `centre`, or at the bottom right corner of the work
// area when there is no centre or the centred rectangle's middle falls outside the work area.
Rect PlaceCentred(int width, int height, bool hasCentre, Point centre, const Rect& workArea);

// The new size around the old centre; integer halves, so the result has even sides.
Rect ResizeAroundCentre(const Rect& current, int width, int height);

// `r` moved the least distance that puts it wholly inside `workArea`; a rectangle larger than
// the work area keeps its top left corner inside it.
Rect KeepInside(const Rect& r, const Rect& workArea);

// x (or width) in the low 16 bits, y (or height) in the high 16 bits.
std::int32_t PackPair(int low, int high);
int LowOf(std::int32_t packed);
int HighOf(std::int32_t packed);

}  // namespace clk
