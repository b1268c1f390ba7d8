/*
 * Checks what one tick of the snow decides: which flakes move, which are hidden, when a pause
 * starts and ends, and when waves begin again. PlanTick steps the flakes in the slots it is given
 * and fills a TickPlan, which the tests then examine. The field state and the slots carry over
 * from one tick to the next, so many tests run several ticks in a row. Between them they set the
 * `shown` flags by hand, since the plan only asks for windows to be hidden or shown. The last test
 * covers the lists that turn displayed names into values.
 */
#include "snow/core/snow_tick.h"

#include <gtest/gtest.h>

#include <vector>

#include "snow/core/snow_lists.h"

namespace {

using snow::FieldState;
using snow::TickPlan;

// Hands out the scripted values in order, then zeros. Draws past the end are counted too, so
// `drawn` is the number of draws made and not just the number of values used up.
class ScriptedRandom : public snow::RandomSource {
 public:
  std::vector<int> values;
  size_t drawn = 0;
  int Next() override { return drawn < values.size() ? values[drawn++] : (++drawn, 0); }
};

// Flakes that fall straight down one pixel per unit of step factor.
struct FakeSlots {
  // The three arrays run in parallel, indexed by slot. Having a window and that window being shown
  // are separate facts: a missing one is skipped, a hidden one still moves.
  snow::FlakeMotion motion[snow::kFlakesUsed];
  bool window[snow::kFlakesUsed];
  bool shown[snow::kFlakesUsed];
  // Used for stepping only. It is separate from the source given to PlanTick, so draws made inside
  // FlakeMotion::Step never count in ScriptedRandom::drawn.
  snow::CRuntimeRandom random;

  // Slot i stands at x = 10 * i, so slot 49 is at 490 and slot 50 at 500, just where the second of
  // two 500 pixel monitors begins. The area is tall enough that a few ticks never reach its
  // bottom.
  FakeSlots() {
    for (int i = 0; i < snow::kFlakesUsed; ++i) {
      snow::FlakeMotion& m = motion[i];
      m.active = true;
      m.areaWidth = 1000;
      m.areaHeight = 100000;
      m.x = 10.0 * i;
      m.y = 0.0;
      m.fallSpeed = 1.0;
      window[i] = true;
      shown[i] = true;
    }
  }
  // There is no base class: PlanTick takes this type as it is, so the names and signatures here
  // must fit the calls it makes.
  bool HasWindow(int i) const { return window[i]; }
  bool WindowShown(int i) const { return shown[i]; }
  void Step(int i, double factor, snow::WindowMover& mover) { motion[i].Step(factor, random, mover); }
  const snow::FlakeMotion& Motion(int i) const { return motion[i]; }
  bool Finished(int i) const { return motion[i].finished; }
  void SetFinished(int i, bool on) { motion[i].finished = on; }
};

// The defaults describe a quiet tick with nothing in the way. The tests fill it by position, as in
// {false, false, true, 500}, so reordering the flags would change their meaning without a compile
// error.
struct TickInput {
  bool held = false;
  bool screensaver = false;
  bool activity = false;
  long long now = 1000;
};

// Plan and random source are new on each call and the source yields only zeros; `s` and `slots`
// are references, so time passes in them from call to call.
TickPlan Tick(FieldState& s, FakeSlots& slots, TickInput in = {}) {
  ScriptedRandom random;
  TickPlan plan;
  snow::PlanTick(s, slots, in.held, in.screensaver, in.activity, in.now, random, plan);
  return plan;
}

TEST(SnowTick, WhichFlakesMove) {
  struct Row {
    const char* what;
    int run;
    int count;
    TickInput in;
    int moves;
  } rows[] = {
      {"on: the first count flakes", snow::kRunOn, 15, {}, 15},
      {"waves move like on", snow::kRunWaves, 20, {}, 20},
      {"all hundred", snow::kRunOn, 100, {}, 100},
      {"off moves nothing", snow::kRunOff, 15, {}, 0},
      {"a screensaver runs", snow::kRunOn, 15, {false, true, false, 1000}, 0},
      {"activity", snow::kRunOn, 15, {false, false, true, 1000}, 0},
      {"the UI thread holds the flakes", snow::kRunOn, 15, {true, false, false, 1000}, 0},
  };
  for (const Row& r : rows) {
    FieldState s;
    s.run = r.run;
    s.count = r.count;
    s.speed = 20;  // factor 1.0: one pixel per tick
    FakeSlots slots;
    TickPlan plan = Tick(s, slots, r.in);
    ASSERT_EQ(plan.moveCount, r.moves) << r.what;
    for (int i = 0; i < plan.moveCount; ++i) {
      // The moves are listed in slot order without gaps, so entry i belongs to slot i.
      EXPECT_EQ(plan.moves[i].slot, i) << r.what;
      EXPECT_EQ(plan.moves[i].y, 1) << r.what;
    }
    // With a count of 100 no slot lies beyond it, and motion[100] would be outside the array.
    if (r.count < snow::kFlakesUsed) {
      EXPECT_EQ(slots.motion[r.count].y, 0.0) << r.what << ": beyond the count";
    }
  }
}

// Speed 10 gives 10 * 0.05 = 0.5 and the whole-pixel position stays 0; speed 60 gives 3.0 and
// lastY 3.
TEST(SnowTick, StepFactorIsSpeedTimesFiveHundredths) {
  struct Row { int speed; int y; } rows[] = {{10, 0}, {20, 1}, {60, 3}, {100, 5}};
  for (const Row& r : rows) {
    FieldState s;
    s.speed = r.speed;
    FakeSlots slots;
    Tick(s, slots);
    EXPECT_EQ(slots.motion[0].lastY, r.y) << r.speed;
  }
  FieldState s;
  s.speed = 10;
  FakeSlots slots;
  // The fraction is kept between ticks: 0.5 + 0.5 = 1.0 reaches the next whole pixel.
  Tick(s, slots);
  Tick(s, slots);
  EXPECT_EQ(slots.motion[0].lastY, 1) << "0.5 per tick: every second tick moves";
}

TEST(SnowTick, MissingWindowsAreSkippedHiddenOnesAskToBeShown) {
  FieldState s;
  FakeSlots slots;
  slots.window[3] = false;
  TickPlan plan = Tick(s, slots);
  // One less than the default count of 15. The flake without a window is not stepped either, so
  // its y stays 0.
  EXPECT_EQ(plan.moveCount, 14);
  EXPECT_FALSE(plan.showHidden);
  EXPECT_EQ(slots.motion[3].y, 0.0);

  slots.shown[7] = false;
  plan = Tick(s, slots);
  EXPECT_TRUE(plan.showHidden);
  slots.shown[7] = true;
  slots.shown[40] = false;  // beyond the count: not the tick's business
  EXPECT_FALSE(Tick(s, slots).showHidden);
}

// Two monitors side by side, 500 pixels wide each; flakes 0..49 stand on the first, 50..99 on
// the second. The area's corner (the virtual screen's) is at `origin`.
void TwoMonitors(FieldState& s, FakeSlots& slots, int origin) {
  s.count = 100;
  // The order of adding sets the bit in `cover.covered`: the first monitor is bit 0, the second
  // bit 1, hence 2u below.
  s.cover.monitors.Add({origin, 0, origin + 500, 100000});
  s.cover.monitors.Add({origin + 500, 0, origin + 1000, 100000});
  // Flake positions count from the area's corner while the monitors are in screen coordinates.
  // With origin -500, slot 50 has x 500 in the area and 0 on the screen.
  for (snow::FlakeMotion& m : slots.motion) m.originX = origin;
}

TEST(SnowTick, FlakesUnderAFullScreenWindowHideOnceAndTheOthersMoveOn) {
  // The second origin puts the left monitor at negative coordinates, where a cover test that
  // forgot the corner would pick the wrong flakes.
  for (int origin : {0, -500}) {
    FieldState s;
    FakeSlots slots;
    TwoMonitors(s, slots, origin);
    s.cover.covered = 2u;  // the second monitor
    TickPlan plan = Tick(s, slots);
    ASSERT_EQ(plan.hideCount, 50) << origin;
    for (int k = 0; k < plan.hideCount; ++k) EXPECT_EQ(plan.hides[k], 50 + k);
    ASSERT_EQ(plan.moveCount, 50) << origin;
    for (int k = 0; k < plan.moveCount; ++k) {
      EXPECT_LT(plan.moves[k].slot, 50);
      EXPECT_EQ(plan.moves[k].x, origin + 10 * plan.moves[k].slot) << "placed from the corner";
    }
    EXPECT_FALSE(plan.showHidden);
    // Hiding goes by WindowShown, so with the flags left on, the next tick would list the same
    // fifty again.
    for (int i = 50; i < 100; ++i) slots.shown[i] = false;  // what the UI thread does with the plan

    // Nothing changed: no hide, and the hidden ones do not ask to be shown.
    plan = Tick(s, slots);
    EXPECT_EQ(plan.hideCount, 0);
    EXPECT_EQ(plan.moveCount, 50);
    EXPECT_FALSE(plan.showHidden);
    EXPECT_EQ(slots.motion[70].lastY, 2) << "a hidden flake keeps falling";

    // One shown again behind the tick's back (the page switched the snow on) is hidden again.
    slots.shown[70] = true;
    plan = Tick(s, slots);
    ASSERT_EQ(plan.hideCount, 1);
    EXPECT_EQ(plan.hides[0], 70);
    slots.shown[70] = false;

    // The window goes: every flake moves, and the hidden ones ask to be shown.
    s.cover.covered = 0;
    plan = Tick(s, slots);
    EXPECT_EQ(plan.hideCount, 0);
    EXPECT_EQ(plan.moveCount, 100);
    EXPECT_TRUE(plan.showHidden);
  }
}

// A covered flake goes on falling but its window is not moved. Once uncovered it must get a move
// even in a tick where its whole pixel does not change, or it would appear at its old place.
TEST(SnowTick, AFlakeLeavingTheCoveredMonitorGetsTheMoveItWasOwed) {
  FieldState s;
  FakeSlots slots;
  TwoMonitors(s, slots, -500);
  s.speed = 10;  // half a pixel a tick: every second tick moves
  s.cover.covered = 2u;
  Tick(s, slots);                   // y 0.5: no move
  TickPlan plan = Tick(s, slots);   // y 1.0: the move of flake 60 is kept back
  for (int k = 0; k < plan.moveCount; ++k) ASSERT_NE(plan.moves[k].slot, 60);
  for (int i = 50; i < 100; ++i) slots.shown[i] = false;
  s.cover.covered = 0;
  plan = Tick(s, slots);            // y 1.5: no move of its own
  // Flakes 0 to 49 go from 1.0 to 1.5 and need no move, so these fifty are just the owed ones.
  // They start at slot 50, which makes entry 10 slot 60.
  ASSERT_EQ(plan.moveCount, 50) << "the flakes that were hidden, each to where it is";
  EXPECT_EQ(plan.moves[10].slot, 60);
  EXPECT_EQ(plan.moves[10].x, -500 + 600);
  EXPECT_EQ(plan.moves[10].y, 1);
  EXPECT_TRUE(plan.showHidden);
  EXPECT_EQ(Tick(s, slots).moveCount, 100) << "y 2.0: all move, nothing owed twice";
}

TEST(SnowTick, CoverTestUsesTheFlakesCentre) {
  FieldState s;
  FakeSlots slots;
  TwoMonitors(s, slots, 0);
  for (snow::FlakeMotion& m : slots.motion) m.halfWidth = m.halfHeight = 8;
  slots.motion[49].x = 488.0;  // left edge 488: centre 496 on the first monitor
  // Its left edge, 493, is still on the first monitor; only the centre, 493 + 8 = 501, puts it on
  // the covered one.
  slots.motion[48].x = 493.0;  // centre 501 on the second
  s.cover.covered = 2u;
  TickPlan plan = Tick(s, slots);
  bool hid48 = false, hid49 = false;
  // The list also holds the flakes standing on the second monitor, so the two slots are searched
  // for rather than expected at an index.
  for (int k = 0; k < plan.hideCount; ++k) {
    hid48 |= plan.hides[k] == 48;
    hid49 |= plan.hides[k] == 49;
  }
  EXPECT_TRUE(hid48);
  EXPECT_FALSE(hid49);
}

// Activity at 500 with a pause of 2 seconds: at 501 one second is left ("001"), at 502 none
// ("000"). The flakes move again in the tick after that, even though the clock still says 502.
TEST(SnowTick, PauseHidesOnceCountsDownAndResumes) {
  FieldState s;
  s.pause.mode = snow::kDeactivationKeys;
  s.pause.seconds = 2;
  FakeSlots slots;
  TickPlan plan = Tick(s, slots, {false, false, true, 500});
  EXPECT_TRUE(plan.pause.hideFlakes);
  // Activity goes on, but the flakes were already told to hide, so the request is not repeated.
  plan = Tick(s, slots, {false, false, true, 500});
  EXPECT_FALSE(plan.pause.hideFlakes);
  plan = Tick(s, slots, {false, false, false, 501});
  EXPECT_EQ(plan.moveCount, 0);
  EXPECT_TRUE(plan.pause.writeCountdown);
  EXPECT_STREQ(plan.pause.countdown, "001");
  plan = Tick(s, slots, {false, false, false, 502});
  EXPECT_EQ(plan.moveCount, 0) << "the tick that ends the pause still moves nothing";
  EXPECT_STREQ(plan.pause.countdown, "000");
  plan = Tick(s, slots, {false, false, false, 502});
  EXPECT_EQ(plan.moveCount, 15);
}

// The first draw decides on the chance. After a hit each flake draws once: 1, 2, 3, 4 taken below
// 2 give 1, 0, 1, 0, and a 0 sets the flake falling again. The last row shows that the chance is
// drawn even when a flake is still falling, so the number of draws matters as well as the result.
TEST(SnowTick, WaveChanceEvery101TicksWhenAllStand) {
  FieldState s;
  s.run = snow::kRunWaves;
  s.count = 4;
  FakeSlots slots;
  for (int i = 0; i < 4; ++i) slots.motion[i].finished = true;

  struct Row {
    const char* what;
    int counter;
    bool allFinished;
    std::vector<int> rand;  // RandomBelow(10), then RandomBelow(2) per flake
    std::vector<bool> finished;
    size_t drawn;
  } rows[] = {
      {"the chance: half start again", 0, true, {1, 1, 2, 3, 4}, {true, false, true, false}, 5},
      {"no chance: the draw was not 1", 0, true, {2}, {true, true, true, true}, 1},
      {"counter not at 0: no draw", 1, true, {1}, {true, true, true, true}, 0},
      {"one still falling: nothing changes", 0, false, {1, 1, 1, 1, 1}, {false, true, true, true}, 1},
  };
  for (const Row& r : rows) {
    // Set again for each row, since a row that hits the chance changes the flags.
    for (int i = 0; i < 4; ++i) slots.motion[i].finished = true;
    if (!r.allFinished) slots.motion[0].finished = false;
    s.waveCounter = r.counter;
    ScriptedRandom random;
    random.values = r.rand;
    TickPlan plan;
    // Called directly because Tick keeps its random source to itself, and here the script and the
    // draw count are needed.
    snow::PlanTick(s, slots, false, false, false, 1000, random, plan);
    EXPECT_EQ(random.drawn, r.drawn) << r.what;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(slots.motion[i].finished, r.finished[i]) << r.what << " flake " << i;
    EXPECT_EQ(s.waveCounter, r.counter + 1) << r.what;
  }
  // The counter runs from 0 to 100 and wraps, which makes 101 ticks from one chance to the next.
  s.waveCounter = 100;
  Tick(s, slots);
  EXPECT_EQ(s.waveCounter, 0);
}

TEST(SnowLists, NamesMatchBackByExactText) {
  EXPECT_EQ(snow::RunValueOfName("An"), 1);
  EXPECT_EQ(snow::RunValueOfName("Aus"), 0);
  // Case counts: "an" is not "An" and gives 0, the same value as "Aus".
  EXPECT_EQ(snow::RunValueOfName("an"), 0);
  EXPECT_EQ(snow::ListIndexOf(snow::kMotionNames, snow::kMotionNameCount, "Ping-Pong"), 2);
  EXPECT_EQ(snow::ListIndexOf(snow::kMotionNames, snow::kMotionNameCount, "Regen"), 0);
  EXPECT_EQ(snow::ListIndexOf(snow::kRunNames, snow::kRunNameCount, "Zufall"), 0);
}

}  // namespace
