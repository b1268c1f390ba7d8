// One tick of the desktop snow, as decided under the snow field's guard: the pause
// bookkeeping, which flakes step (and where their windows must go), and the random waves.
// The window calls themselves are left to the caller, after the guard is released. Portable
// and free of allocation: the plan is a fixed array.
#pragma once

#include "snow/core/deactivation.h"
#include "snow/core/flake_motion.h"
#include "snow/core/random.h"

namespace snow {

constexpr int kFlakeSlots = 150;  // slots of the field; only the first kFlakesUsed are used
constexpr int kFlakesUsed = 100;

enum RunValue { kRunOff = 0, kRunOn = 1, kRunWaves = 2 };

// The settings and counters of the field that the worker and the UI thread share.
struct FieldState {
  int count = 15;   // 3..100
  int speed = 20;   // 10..100; the step factor is speed * 0.05
  int run = kRunOn;
  int waveCounter = 0;  // 0..100
  PauseState pause;
  CountdownMemory countdown;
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

// The tick's view of the flakes. `Slots` provides HasWindow(i), WindowShown(i),
// Step(i, factor, mover), Finished(i) and SetFinished(i, on).
//
// `flakesHeld`: the UI thread is changing flakes right now (with window calls, so without
// the guard); the tick leaves the flakes alone then.
template <class Slots>
void PlanTick(FieldState& s, Slots& slots, bool flakesHeld, bool screensaverRunning, bool activity, long long now,
              RandomSource& random, TickPlan& plan) {
  plan.showHidden = false;
  plan.moveCount = 0;
  plan.pause = PauseTick(s.pause, activity, now, s.countdown);

  if (!plan.pause.holdFlakes && !screensaverRunning && !flakesHeld && s.run != kRunOff) {
    const double factor = s.speed * 0.05;
    MoveRecorder recorder(plan);
    const int n = s.count < kFlakesUsed ? s.count : kFlakesUsed;
    for (int i = 0; i < n; ++i) {
      if (!slots.HasWindow(i)) continue;
      if (!slots.WindowShown(i)) plan.showHidden = true;
      recorder.SetSlot(i);
      slots.Step(i, factor, recorder);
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
