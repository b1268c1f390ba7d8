/*
 * Scales the values of a RandomSource to fractions or whole numbers; the overloads without a
 * source share the one sequence of rand().
 */
#include "snow/core/random.h"

#include <cstdlib>

namespace snow {

int CRuntimeRandom::Next() { return std::rand(); }

double RandomFraction(RandomSource& source) {
  int r = source.Next();
  if (r == 0) return 0.0;
  return (r % 1000) * 0.001;
}

int RandomBelow(RandomSource& source, int n) {
  // Returns without drawing, so the sequence does not advance.
  if (n == 0) return 0;
  int r = source.Next();
  if (r == 0) return 0;
  return r % n;
}

double RandomFraction() {
  CRuntimeRandom source;
  return RandomFraction(source);
}

int RandomBelow(int n) {
  CRuntimeRandom source;
  return RandomBelow(source, n);
}

}  // namespace snow
