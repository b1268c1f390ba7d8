#include "imaging/core/orientation.h"

#include <cstring>

namespace imaging {

int NormalOrientation(int orientation) { return orientation >= 1 && orientation <= 8 ? orientation : 1; }

bool SwapsSides(int orientation) { return NormalOrientation(orientation) >= 5; }

void UprightSize(int orientation, int width, int height, int* uprightWidth, int* uprightHeight) {
  const bool swap = SwapsSides(orientation);
  if (uprightWidth) *uprightWidth = swap ? height : width;
  if (uprightHeight) *uprightHeight = swap ? width : height;
}

void PlaceStoredRow(const std::uint8_t* row, int y, int width, int height, int orientation, std::uint8_t* upright) {
  if (width <= 0 || height <= 0 || y < 0 || y >= height) return;
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t h = static_cast<std::size_t>(height);
  const std::size_t sy = static_cast<std::size_t>(y);
  // Along a stored row, the upright index (row x upright width + column) moves by a fixed step.
  std::size_t start = 0;     // upright index of stored pixel 0 of this row
  std::ptrdiff_t step = 1;   // upright index step per stored pixel
  switch (NormalOrientation(orientation)) {
    case 1:
      std::memcpy(upright + sy * w * 4, row, w * 4);
      return;
    case 2: start = sy * w + (w - 1); step = -1; break;
    case 3: start = (h - 1 - sy) * w + (w - 1); step = -1; break;
    case 4: start = (h - 1 - sy) * w; step = 1; break;
    // Upright pictures of 5-8 are h wide and w high; stored row y becomes a column.
    case 5: start = sy; step = static_cast<std::ptrdiff_t>(h); break;
    case 6: start = h - 1 - sy; step = static_cast<std::ptrdiff_t>(h); break;
    case 7: start = (w - 1) * h + (h - 1 - sy); step = -static_cast<std::ptrdiff_t>(h); break;
    case 8: start = (w - 1) * h + sy; step = -static_cast<std::ptrdiff_t>(h); break;
  }
  std::ptrdiff_t at = static_cast<std::ptrdiff_t>(start);
  for (std::size_t x = 0; x < w; ++x, at += step) std::memcpy(upright + at * 4, row + x * 4, 4);
}

void OrientPixels(const std::uint8_t* stored, int width, int height, int orientation, std::uint8_t* upright) {
  if (width <= 0 || height <= 0) return;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) PlaceStoredRow(stored + y * stride, y, width, height, orientation, upright);
}

}  // namespace imaging
