// The slideshow's arithmetic: change intervals, the picture area beside the clock strip, where
// picture and clock go at each change, and the order in which entries are taken.
#pragma once

#include "snow/core/random.h"

namespace screensaver {

// "Bildertausch": 0 builds no list (the change still runs), 1-5 are the page's list entries.
int IntervalMs(int bildertausch);

// The list entry a stored "Bildertausch" stands for: the value itself, or the nearest entry
// (0 or 5) for a value the list does not hold.
int IntervalChoice(int stored);

// The clock size "cx" limited to 192-512: the width of the strip the clock moves in.
int StripSize(int clockWidth);
// "DockBar"/"CY" limited to 20-64: the height of the screensaver's ticker line.
int TickerHeight(int storedHeight);

struct Point {
  int x;
  int y;
  friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
};

struct Extent {
  int width;
  int height;
  friend bool operator==(const Extent& a, const Extent& b) { return a.width == b.width && a.height == b.height; }
};

// (W - S) x (H - S - T).
Extent PictureArea(int screenWidth, int screenHeight, int strip, int ticker);

struct Placement {
  int corner;  // 0-3: which of the four arrangements was drawn
  Point picture;
  Point clock;
};

// Draws the arrangement (rand() mod 4) and then the clock's free coordinate along its strip.
Placement ChoosePlacement(snow::RandomSource& random, int screenWidth, int screenHeight, int strip, int ticker);

// Which entry each change shows: in list order, wrapping, or a random one.
class PictureOrder {
 public:
  PictureOrder(int count, bool randomOrder) : count_(count), random_(randomOrder) {}
  // The index of the entry to show now, -1 for an empty list; advances to the next.
  int Take(snow::RandomSource& random);
  int Next() const { return next_; }

 private:
  int count_;
  bool random_;
  int next_ = 0;
};

// Whether a mouse that moved from the first sample ends the screensaver: |dx| + |dy| > 5.
class MouseTravel {
 public:
  // The first sample is only stored.
  bool EndsAt(int x, int y);

 private:
  bool sampled_ = false;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace screensaver
