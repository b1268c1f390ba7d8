// The constant alpha of a window shown at a given percentage of opacity.
#pragma once

namespace imaging {

// Percent below 10 counts as 10; alpha = trunc(percent x 2.55) with the factor held in single
// precision and the product formed in double, as the program has always computed it: 5 gives
// 25 and 100 gives 254, not 255. Over 100 % stays opaque instead of wrapping round.
inline int AlphaFromPercent(int percent) {
  float stored = static_cast<float>(percent);
  if (stored < 10.0f) stored = 10.0f;
  const float factor = 2.55f;
  const int alpha = static_cast<int>(static_cast<double>(stored) * static_cast<double>(factor));
  return alpha > 255 ? 255 : alpha;
}

}  // namespace imaging
