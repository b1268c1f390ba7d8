// The part of a snow tick that lets snow settle: flakes whose step brought them down onto a
// ledge stop there and add to its cover (and fall anew from the top), and snow released from
// the cover is given to flakes that fall from where it lay. Runs after PlanTick under the
// snow field's guard; portable and free of allocation.
#pragma once
#include <cmath>

#include "snow/core/snow_cover.h"
#include "snow/core/snow_tick.h"

namespace snow {

// A flake's bottom that moved further than this in one tick jumped (re-spawn, a new start, shown
// again elsewhere) rather than fell: it lands on nothing in between.
constexpr int kMaxFallPerTick = 16;

struct SettleState {
  bool tracked[kFlakesUsed] = {};  // bottom[i] is where flake i's window bottom was last
  int bottom[kFlakesUsed] = {};
  ReleaseList pending;             // released snow, given to flakes at the next tick
  int nextFlake = 0;               // where the search for a flake to give it starts

  void Forget() {
    for (bool& t : tracked) t = false;
    pending.Clear();
  }
};

// `Slots` as for PlanTick, and MotionToChange(i) giving the flake's motion to change.
// `count`: the flakes shown. Ages the cover by one tick.
template <class Slots>
void SettleTick(const CoverState& covered, SnowCover& cover, SettleState& st, Slots& slots, int count,
                TickPlan& plan) {
  if (count > kFlakesUsed) count = kFlakesUsed;
  for (int k = 0; k < plan.moveCount; ++k) {
    FlakeMove& move = plan.moves[k];
    const int i = move.slot;
    const FlakeMotion& m = slots.Motion(i);
    if (m.mode != kSnowfall) {
      st.tracked[i] = false;
      continue;
    }
    const int bottom = move.y + 2 * m.halfHeight;
    int surface = 0;
    if (st.tracked[i] && bottom - st.bottom[i] <= kMaxFallPerTick &&
        cover.Land(move.x + m.halfWidth, st.bottom[i], bottom, m.halfWidth, surface)) {
      move.y = surface - 2 * m.halfHeight;  // rests on the snow for this tick
      FlakeMotion& landed = slots.MotionToChange(i);
      landed.y = landed.areaHeight + 1.0;  // the next step starts it from the top again
      st.tracked[i] = false;
      continue;
    }
    st.tracked[i] = true;
    st.bottom[i] = bottom;
  }

  // Released snow: each flake takes at most one piece a tick; what finds no flake melts.
  bool given[kFlakesUsed] = {};
  for (int r = 0; r < st.pending.count && count > 0; ++r) {
    const Release& piece = st.pending.releases[r];
    int found = -1;
    for (int tries = 0; tries < count && found < 0; ++tries) {
      const int j = (st.nextFlake + tries) % count;
      const FlakeMotion& m = slots.Motion(j);
      if (!given[j] && slots.HasWindow(j) && slots.WindowShown(j) && !covered.flake[j] && m.active && m.mode == kSnowfall &&
          !(m.stopAtEnd && m.finished))
        found = j;
    }
    if (found < 0) break;
    given[found] = true;
    st.nextFlake = (found + 1) % count;
    FlakeMotion& m = slots.MotionToChange(found);
    m.y = piece.y - m.originY - 2.0 * m.halfHeight;
    m.x = piece.x - m.originX - m.halfWidth - std::sin(m.phase) * m.amplitude;
    st.tracked[found] = false;
  }
  st.pending.Clear();
  cover.Age();
}

}  // namespace snow
