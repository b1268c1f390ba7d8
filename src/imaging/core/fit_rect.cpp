/*
 * Compares how many picture pixels fall on one area pixel across and down, then lets one side span
 * the area and derives the other from that same factor. The derived side passes through Truncate
 * before a centring helper places it.
 */
#include "imaging/core/fit_rect.h"

#include <climits>

namespace imaging {
namespace {

// Truncates toward zero; a quotient beyond int range (a very thin picture) is clamped instead
// of being undefined.
int Truncate(float value) {
  // Negated so that NaN also ends here and never reaches the cast.
  if (!(value > static_cast<float>(INT_MIN))) return INT_MIN;
  if (!(value < static_cast<float>(INT_MAX))) return INT_MAX;
  return static_cast<int>(value);
}

Rect CentredHorizontally(int areaWidth, int areaHeight, int width) {
  // Negative when the picture is wider than the area; 64 bits keep the subtraction from
  // overflowing.
  const int left = static_cast<int>((static_cast<long long>(areaWidth) - width) / 2);
  return Rect{left, 0, static_cast<int>(static_cast<long long>(left) + width), areaHeight};
}

Rect CentredVertically(int areaWidth, int areaHeight, int height) {
  const int top = static_cast<int>((static_cast<long long>(areaHeight) - height) / 2);
  return Rect{0, top, areaWidth, static_cast<int>(static_cast<long long>(top) + height)};
}

}  // namespace

Rect FitRect(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight, FitMode mode) {
  if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return Rect{0, 0, 0, 0};
  const float sx = static_cast<float>(pictureWidth) / static_cast<float>(areaWidth);
  const float sy = static_cast<float>(pictureHeight) / static_cast<float>(areaHeight);
  if (mode == FitMode::Cover) {
    // The smaller factor fills the area: 400x200 in 100x100 gives sx 4, sy 2, width 200, columns
    // -50 to 150.
    if (sx > sy) return CentredHorizontally(areaWidth, areaHeight, Truncate(static_cast<float>(pictureWidth) / sy));
    return CentredVertically(areaWidth, areaHeight, Truncate(static_cast<float>(pictureHeight) / sx));
  }
  // Smaller on both sides: centred unscaled, never enlarged.
  if (pictureWidth < areaWidth && pictureHeight < areaHeight) {
    const int left = (areaWidth - pictureWidth) / 2;
    const int top = (areaHeight - pictureHeight) / 2;
    return Rect{left, top, left + pictureWidth, top + pictureHeight};
  }
  // Here the larger factor decides, so the derived side stays within the area.
  if (sx < sy) return CentredHorizontally(areaWidth, areaHeight, Truncate(static_cast<float>(pictureWidth) / sy));
  if (sy < sx) return CentredVertically(areaWidth, areaHeight, Truncate(static_cast<float>(pictureHeight) / sx));
  return Rect{0, 0, areaWidth, areaHeight};
}

}  // namespace imaging
