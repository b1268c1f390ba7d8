/*
 * Picks the closest picture size in one pass over an unsorted table.
 */
#include "framework/core/drawn_size.h"

#include <cstdlib>

namespace fw {

const DrawnSize& NearestDrawnSize(const DrawnSize* drawn, std::size_t count, int wanted) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < count; ++i) {
    const int distance = std::abs(drawn[i].size - wanted);
    const int bestDistance = std::abs(drawn[best].size - wanted);
    // With 16 and 32 drawn and 24 wanted, both are 8 away and 32 wins.
    if (distance < bestDistance || (distance == bestDistance && drawn[i].size > drawn[best].size)) best = i;
  }
  return drawn[best];
}

}  // namespace fw
