#include "clock/core/clock_placement.h"

namespace clk {

int ClampClockSize(int size) { return size < kMinimumClockSize ? kMinimumClockSize : size; }

Point CentreOf(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Rect PlaceCentred(int width, int height, bool hasCentre, Point centre, const Rect& workArea) {
  const Rect corner{workArea.right - width, workArea.bottom - height, workArea.right, workArea.bottom};
  if (!hasCentre) return corner;
  const Rect r{centre.x - width / 2, centre.y - height / 2, centre.x - width / 2 + width,
               centre.y - height / 2 + height};
  return Contains(workArea, CentreOf(r)) ? r : corner;
}

Rect ResizeAroundCentre(const Rect& current, int width, int height) {
  const Point c = CentreOf(current);
  return Rect{c.x - width / 2, c.y - height / 2, c.x + width / 2, c.y + height / 2};
}

std::int32_t PackPair(int low, int high) {
  const std::uint32_t packed = (static_cast<std::uint32_t>(low) & 0xFFFFu) | (static_cast<std::uint32_t>(high) << 16);
  return static_cast<std::int32_t>(packed);
}

// Signed halves, so that a centre left of or above the primary screen survives the round trip.
int LowOf(std::int32_t packed) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(packed) & 0xFFFFu); }

int HighOf(std::int32_t packed) { return static_cast<std::int16_t>(static_cast<std::uint32_t>(packed) >> 16); }

}  // namespace clk
