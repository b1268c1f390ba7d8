// Which hands the face erases and draws when the time moves on, and what an overlay timer
// tick has to do. Kept apart from the drawing so that the order can be checked alone.
#pragma once
#include "clock/core/face_geometry.h"

namespace clk {

struct HandTime {
  int hour = 0;  // 0-11 on the overlay; the composed non-layered frame passes 0-23
  int minute = 0;
  int second = 0;
  bool operator==(const HandTime& o) const { return hour == o.hour && minute == o.minute && second == o.second; }
};

struct ShownHands {
  bool hour = true;
  bool minute = true;
  bool second = true;
};

struct HandStroke {
  HandKind kind;
  int value;
  bool draw;  // false: erase
  bool operator==(const HandStroke& o) const { return kind == o.kind && value == o.value && draw == o.draw; }
};

// At most each hand erased and drawn; held in place, as the overlay plans one every second.
struct HandStrokes {
  HandStroke strokes[6];
  int count = 0;
  void Add(const HandStroke& s) { strokes[count++] = s; }
  const HandStroke* begin() const { return strokes; }
  const HandStroke* end() const { return strokes + count; }
};

// Full: every shown hand at `now`. Incremental: only the second hand moves while hour and
// minute stay; otherwise everything shown is erased at `last` and drawn again at `now`.
HandStrokes PlanHandUpdate(const HandTime& last, const HandTime& now, const ShownHands& shown, bool full);

struct OverlayTick {
  bool repaintAll = false;   // invalidate with erasing: the minute or hour changed
  bool drawHands = false;    // run the incremental update on the overlay
  bool storeOnly = false;    // no second hand: just take the time as drawn
};

OverlayTick DecideOverlayTick(const HandTime& seen, const HandTime& now, bool secondShown);

}  // namespace clk
