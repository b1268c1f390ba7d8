// Pictures are drawn at a few sizes (one per common DPI); the program shows the one nearest to
// the size it needs, so that nothing is stretched by much.
#pragma once
#include <cstddef>

namespace fw {

struct DrawnSize {
  int size;      // pixels along the side that is matched (width of a banner, side of an icon)
  int resource;  // the picture drawn at that size
};

// The entry of `drawn` (`count` > 0) whose size is nearest to `wanted`; between two equally near
// the larger, since shrinking a picture loses less than enlarging it.
const DrawnSize& NearestDrawnSize(const DrawnSize* drawn, std::size_t count, int wanted);

template <std::size_t N>
const DrawnSize& NearestDrawnSize(const DrawnSize (&drawn)[N], int wanted) {
  return NearestDrawnSize(drawn, N, wanted);
}

}  // namespace fw
