/*
 * Works out the numbers the slideshow runs on, without touching a window. The free functions limit
 * stored values to usable ranges and lay out the screen, while PictureOrder and MouseTravel carry
 * a little state from call to call.
 */
#include "screensaver/core/slideshow_rules.h"

#include <algorithm>
#include <cstdlib>

namespace screensaver {

int IntervalMs(int bildertausch) {
  switch (bildertausch) {
    case 1: return 5000;
    case 2: return 15000;
    case 3: return 30000;
    case 4: return 60000;
    case 5: return 120000;
    default: return 20000;  // 0 ("Kein Bilder") and anything stored by hand
  }
}

int IntervalChoice(int stored) { return std::clamp(stored, 0, 5); }

int StripSize(int clockWidth) { return std::clamp(clockWidth, 192, 512); }

int TickerHeight(int storedHeight) { return std::clamp(storedHeight, 20, 64); }

Extent PictureArea(int screenWidth, int screenHeight, int strip, int ticker) {
  return Extent{screenWidth - strip, screenHeight - strip - ticker};
}

Placement ChoosePlacement(snow::RandomSource& random, int w, int h, int s, int t) {
  Placement p{};
  p.corner = snow::RandomBelow(random, 4);
  switch (p.corner) {
    // On 1920 x 1080 with strip 200 and ticker 20, the picture area is 1720 x 860; placed at y 20
    // it ends at 880, where the clock's strip begins.
    case 0:
      p.picture = {0, t};
      p.clock = {snow::RandomBelow(random, w - s), h - s};
      break;
    case 1:
      p.picture = {0, t + s};
      p.clock = {snow::RandomBelow(random, w - s), t};
      break;
    case 2:
      p.picture = {s, 2 * t};
      p.clock = {0, snow::RandomBelow(random, h - s - t) + t};
      break;
    default:
      p.picture = {s, s};
      p.clock = {0, 0};
      break;
  }
  return p;
}

int PictureOrder::Take(snow::RandomSource& random) {
  // Wrapping waits for the next call, so after the last entry Next() equals the count.
  if (next_ == count_) next_ = 0;
  if (random_) next_ = snow::RandomBelow(random, count_);
  const int taken = next_ < count_ ? next_ : -1;
  ++next_;
  return taken;
}

bool MouseTravel::EndsAt(int x, int y) {
  if (!sampled_) {
    sampled_ = true;
    x_ = x;
    y_ = y;
    return false;
  }
  // Measured from the first sample, so slow drift adds up.
  return std::abs(x - x_) + std::abs(y - y_) > 5;
}

}  // namespace screensaver
