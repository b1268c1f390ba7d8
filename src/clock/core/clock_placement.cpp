/*
 * Computes clock rectangles from numbers alone, without touching a window. A first placement goes
 * through PlaceCentred; a size change passes through ResizeAroundCentre and then KeepInside, which
 * moves the result but keeps its size. LowOf and HighOf undo PackPair for values from -32768 to
 * 32767.
 */
#include "clock/core/clock_placement.h"

#include "framework/core/dpi_scale.h"

namespace clk {

int DefaultClockSize(int dpi) { return fw::ScaleForDpi(kDefaultClockSize, dpi); }

int ClampClockSize(int size, int largest) {
  if (size > largest) size = largest;
  // The minimum is applied last, so it wins over a smaller limit: with largest at 50 the result is
  // 64.
  return size < kMinimumClockSize ? kMinimumClockSize : size;
}

Point CentreOf(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Rect PlaceCentred(int width, int height, bool hasCentre, Point centre, const Rect& workArea) {
  const Rect corner{workArea.right - width, workArea.bottom - height, workArea.right, workArea.bottom};
  if (!hasCentre) return corner;
  // Adding the full size back keeps an odd width: 193 around 500 spans 404 to 597.
  const Rect r{centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width,
               centre.y - height / 2 + height};
  return Contains(workArea, CentreOf(r)) ? r : corner;
}

Rect ResizeAroundCentre(const Rect& current, int width, int height) {
  const Point c = CentreOf(current);
  return Rect{c.x - width / 2, c.y - height / 2, c.x + width / 2, c.y + height / 2};
}

namespace {

// The shift along one axis that puts [low, high) inside [areaLow, areaHigh), low edge first.
int ShiftInto(int low, int high, int areaLow, int areaHigh) {
  // An oversized span takes the larger shift, which aligns its low edge: [50, 250) in [0, 100)
  // moves by -50, not -150.
  if (high > areaHigh) return areaHigh - high > areaLow - low ? areaHigh - high : areaLow - low;
  if (low < areaLow) return areaLow - low;
  return 0;
}

}  // namespace

Rect KeepInside(const Rect& r, const Rect& workArea) {
  const int dx = ShiftInto(r.left, r.right, workArea.left, workArea.right);
  const int dy = ShiftInto(r.top, r.bottom, workArea.top, workArea.bottom);
  return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

std::int32_t PackPair(int low, int high) {
  // Without the mask the sign bits of a negative low would overwrite high: -1 and 2 pack to
  // 0x0002FFFF.
  const std::uint32_t packed = (static_cast<std::uint32_t>(low) & 0xFFFFu) | (static_cast<std::uint32_t>(high) << 16);
  return static_cast<std::int32_t>(packed);
}

// Signed halves, so that a centre left of or above the primary screen survives the round trip.
int LowOf(std::int32_t packed) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(packed) & 0xFFFFu); }

int HighOf(std::int32_t packed) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(packed) >> 16); }

}  // namespace clk
