// One tick of the desktop snow, as decided under the snow field's guard: the pause
// bookkeeping, which flakes step (and where their windows must go), and the random waves.
// The window calls themselves are left to the caller, after the guard is released. Portable
// and free of allocation: the plan is a fixed array.
#pragma once

#include "snow/core/deactivation.h"
#include "snow/core/flake_motion.h"
#include "snow/core/full_screen.h"
#include "snow/core/random.h"

namespace snow {

constexpr int kFlakeSlots = 150;  // slots of the field; only the first kFlakesUsed are used
constexpr int kFlakesUsed = 100;

enum RunValue { kRunOff = 0, kRunOn = 1, kRunWaves = 2 };

// The settings and counters of the field that the worker and the UI thread share.
// Flakes on a monitor that a full-screen program covers: hidden while it does. Such a flake
// goes on moving (so that the snow keeps its spread over the desktop), only its window stays
// where it was; the place it should be is kept and the window goes there when it shows again.
struct CoverState {
  bool on = true;         // "Bei Vollbild pausieren"
  MonitorLayout monitors;  // screen coordinates, read on the UI thread
  unsigned covered = 0;    // monitors covered now; set by the worker each tick
  bool flake[kFlakesUsed] = {};  // the flake is on a covered monitor
  bool owed[kFlakesUsed] = {};   // its window is not where the flake is
  int owedX[kFlakesUsed] = {};
  int owedY[kFlakesUsed] = {};
};

struct FieldState {
  int count = 15;   // 3..100
  int speed = 20;   // 10..100; the step factor is speed * 0.05
  int run = kRunOn;
  int waveCounter = 0;  // 0..100
  PauseState pause;
  CountdownMemory countdown;
  CoverState cover;
};

struct FlakeMove {
  int slot;
  int x;
  int y;
};

// The window work a tick leaves to be done without the guard.
struct TickPlan {
  PauseStep pause;          // hide all flakes, write the countdown
  bool showHidden = false;  // a flake that should move has a hidden window
  int moveCount = 0;
  FlakeMove moves[kFlakesUsed];
  int hideCount = 0;        // shown flakes now on a covered monitor
  int hides[kFlakesUsed];
};

// Collects the moves of the flakes as they step.
class MoveRecorder final : public WindowMover {
 public:
  explicit MoveRecorder(TickPlan& plan) : plan_(plan) {}
  void SetSlot(int slot) { slot_ = slot; }
  void MoveWindowTo(int x, int y) override {
    if (plan_.moveCount < kFlakesUsed) plan_.moves[plan_.moveCount++] = {slot_, x, y};
  }

 private:
  TickPlan& plan_;
  int slot_ = 0;
};

// Hides the flake when its centre lies on a covered monitor, and keeps its window where it is;
// `moved` is the move its step recorded last (or -1). A flake that leaves the covered monitor
// gets the move it was owed.
inline void CoverFlake(CoverState& c, int slot, const FlakeMotion& m, bool shown, int moved, TickPlan& plan) {
  int x = m.lastX + m.originX;
  int y = m.lastY + m.originY;
  if (moved >= 0) {
    x = plan.moves[moved].x;
    y = plan.moves[moved].y;
  }
  const bool covered = c.covered != 0 && OnCoveredMonitor(c.monitors, c.covered, x + m.halfWidth, y + m.halfHeight);
  if (covered) {
    c.flake[slot] = true;
    if (moved >= 0) {
      c.owed[slot] = true;
      c.owedX[slot] = x;
      c.owedY[slot] = y;
      --plan.moveCount;  // the last one recorded
    }
    if (shown) plan.hides[plan.hideCount++] = slot;
    return;
  }
  c.flake[slot] = false;
  if (c.owed[slot]) {
    c.owed[slot] = false;
    if (moved < 0 && plan.moveCount < kFlakesUsed) plan.moves[plan.moveCount++] = {slot, c.owedX[slot], c.owedY[slot]};
  }
  if (!shown) plan.showHidden = true;
}

// The tick's view of the flakes. `Slots` provides HasWindow(i), WindowShown(i),
// Step(i, factor, mover), Motion(i), Finished(i) and SetFinished(i, on).
//
// `flakesHeld`: the UI thread is changing flakes right now (with window calls, so without
// the guard); the tick leaves the flakes alone then.
template <class Slots>
void PlanTick(FieldState& s, Slots& slots, bool flakesHeld, bool screensaverRunning, bool activity, long long now,
              RandomSource& random, TickPlan& plan) {
  plan.showHidden = false;
  plan.moveCount = 0;
  plan.hideCount = 0;
  plan.pause = PauseTick(s.pause, activity, now, s.countdown);

  if (!plan.pause.holdFlakes && !screensaverRunning && !flakesHeld && s.run != kRunOff) {
    const double factor = s.speed * 0.05;
    MoveRecorder recorder(plan);
    const int n = s.count < kFlakesUsed ? s.count : kFlakesUsed;
    for (int i = 0; i < n; ++i) {
      if (!slots.HasWindow(i)) continue;
      recorder.SetSlot(i);
      const int before = plan.moveCount;
      slots.Step(i, factor, recorder);
      CoverFlake(s.cover, i, slots.Motion(i), slots.WindowShown(i), plan.moveCount > before ? before : -1, plan);
    }
  }

  // Random waves: a chance every 101 ticks; when every flake stands, about half start again.
  if (!flakesHeld && s.run == kRunWaves && s.waveCounter == 0 && RandomBelow(random, 10) == 1) {
    const int n = s.count < kFlakesUsed ? s.count : kFlakesUsed;
    bool allFinished = true;
    for (int i = 0; i < n && allFinished; ++i) allFinished = slots.Finished(i);
    if (allFinished)
      for (int i = 0; i < n; ++i) slots.SetFinished(i, RandomBelow(random, 2) != 0);
  }
  if (++s.waveCounter > 100) s.waveCounter = 0;
}

}  // namespace snow
