// The motion of one flake: snowfall, rising bubbles or ping-pong between the edges of its
// area, with the one-shot wave behaviour. Portable: the random numbers and the window move are
// handed in, so the same code runs the program's windows and the unit tests.
#pragma once

#include "snow/core/random.h"

namespace snow {

enum FlakeMode { kSnowfall = 0, kRising = 1, kPingPong = 2 };

// Receives the new window position (screen coordinates: the area position plus the origin)
// of a flake whose integer position changed.
class WindowMover {
 public:
  virtual ~WindowMover() = default;
  virtual void MoveWindowTo(int x, int y) = 0;
};

struct FlakeMotion {
  bool stopAtEnd = false;  // waves: stop at the next re-spawn
  bool finished = false;   // waves: re-spawned once and standing still
  int mode = kSnowfall;
  int halfWidth = 0;       // half the sprite size, rounded down; 0 without a sprite
  int halfHeight = 0;
  bool active = false;     // shown and allowed to move
  int lastY = 0;           // window position last set
  int lastX = 0;
  int areaHeight = 0;
  int areaWidth = 0;
  // Screen position of the area's top left corner (the virtual screen's, or the bounds
  // window's client origin). Added only when the window is placed; the motion, lastX and
  // lastY stay in area coordinates.
  int originX = 0;
  int originY = 0;
  double x = 0.0;          // modes 0 and 1: left edge before the sway; mode 2: the centre
  double y = 0.0;
  double fallSpeed = 0.0;
  double swaySpeed = 0.0;  // modes 0 and 1: phase advance; mode 2: horizontal speed
  double amplitude = 0.0;
  double phase = 0.0;
  double dirX = 1.0;
  double dirY = 1.0;

  // Mode above 2 becomes 0, negative becomes 2. Draws two positions, amplitude, sway speed
  // and fall speed, and for ping-pong four more, in that order.
  void Init(int newMode, int width, int height, RandomSource& random);

  // One tick. Calls the mover only when the integer position changed; allocates nothing.
  // Init leaves the origin as it is: it is the owner's to set.
  void Step(double factor, RandomSource& random, WindowMover& mover);
};

// Clamps a requested mode as Init does.
int ClampFlakeMode(int mode);

}  // namespace snow
