/*
 * Advances a flake's position in doubles and moves its window when the truncated position changes,
 * so slow speeds add up over several ticks. Init must come first, as it sets the area and draws
 * the speeds that Step scales by `factor`. Sprite half sizes, origin and `active` are not set by
 * Init and have to come from the owner.
 */
#include "snow/core/flake_motion.h"

#include <cmath>

namespace snow {

namespace {

// Truncation toward zero, as a cast of the double does.
int Trunc(double v) { return static_cast<int>(v); }

}  // namespace

// Wraps round at both ends: 3 gives 0 and -1 gives 2.
int ClampFlakeMode(int mode) {
  if (mode > kPingPong) return kSnowfall;
  if (mode < 0) return kPingPong;
  return mode;
}

// Leaves `finished`, dirX and dirY as they were, so a flake used again keeps them.
void FlakeMotion::Init(int newMode, int width, int height, RandomSource& random) {
  newMode = ClampFlakeMode(newMode);
  areaWidth = width;
  areaHeight = height;
  phase = 0.0;
  x = RandomFraction(random) * areaWidth;
  y = RandomFraction(random) * areaHeight;
  amplitude = RandomFraction(random) * 20.0;
  swaySpeed = RandomFraction(random) * 0.1 + 0.02;
  fallSpeed = RandomFraction(random) + 0.7;
  lastX = lastY = 0;
  if (newMode == kPingPong) {
    swaySpeed = RandomFraction(random) * 2 + 4.0;
    fallSpeed = RandomFraction(random) * 2 + 4.0;
    // Replaces the position drawn above: for a width of 1000 the centre starts between 100 and
    // about 799.
    x = RandomFraction(random) * areaWidth * 0.7 + 100.0;
    y = RandomFraction(random) * areaHeight * 0.7 + 100.0;
  }
  mode = newMode;
}

void FlakeMotion::Step(double factor, RandomSource& random, WindowMover& mover) {
  // Both flags are needed, so clearing stopAtEnd is enough to let a finished flake move again.
  if (stopAtEnd && finished) return;
  if (!active) return;

  bool respawned = false;
  int newX = lastX;
  int newY = lastY;
  switch (mode) {
    case kSnowfall:
    case kRising:
      if (mode == kSnowfall) {
        y += factor * fallSpeed;
      } else {
        y -= factor * fallSpeed;
      }
      phase += factor * swaySpeed;
      if (mode == kSnowfall ? y > areaHeight : y < 0.0) {
        x = RandomFraction(random) * (areaWidth - amplitude);
        if (mode == kSnowfall) {
          // Starts above the top edge; 48 stands in while there is no sprite height.
          y = halfHeight > 0 ? -static_cast<double>(halfHeight) : -48.0;
        } else {
          y = static_cast<double>(areaHeight - halfHeight);
        }
        swaySpeed = RandomFraction(random) * 0.1 + 0.02;
        fallSpeed = RandomFraction(random) + 0.7;
        respawned = true;
      }
      newX = Trunc(std::sin(phase) * amplitude + x);
      newY = Trunc(y);
      break;
    case kPingPong:
      x += swaySpeed * dirX * factor;
      y += factor * fallSpeed * dirY;
      // Tested after the step, so the centre can pass the edge before it turns back.
      if (x < halfWidth || x > areaWidth - halfWidth) dirX = -dirX;
      if (y < halfHeight || y > areaHeight - halfHeight) dirY = -dirY;
      newX = Trunc(x - halfWidth);
      newY = Trunc(y - halfHeight);
      break;
    default:
      return;
  }

  if (newX != lastX || newY != lastY) mover.MoveWindowTo(newX + originX, newY + originY);
  if (stopAtEnd && respawned) {
    // The window already has its re-spawn position by now; lastX and lastY keep the one before.
    finished = true;
  } else {
    lastX = newX;
    lastY = newY;
  }
}

}  // namespace snow
