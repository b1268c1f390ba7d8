// What settling snow adds to the snow worker's tick, without window calls: TickSettleOff is the
// tick of 100 flakes over ten windows with the box off, TickSettleOn the same tick followed by
// the landing and melting of settling snow, SettleWindowsRead the ledges built from ten windows
// and the cover updated (what a reading of the windows costs after an event or once a second).
// Each with the allocations of its loop (none).
#include <benchmark/benchmark.h>

#include <memory>

#include "shared_support/allocation_count.h"
#include "snow/core/settle_tick.h"

namespace {

struct BenchSlots {
  snow::FlakeMotion motion[snow::kFlakesUsed];
  snow::CRuntimeRandom random;
  bool HasWindow(int) const { return true; }
  bool WindowShown(int) const { return true; }
  void Step(int i, double factor, snow::WindowMover& mover) { motion[i].Step(factor, random, mover); }
  const snow::FlakeMotion& Motion(int i) const { return motion[i]; }
  snow::FlakeMotion& MotionToChange(int i) { return motion[i]; }
  bool Finished(int i) const { return motion[i].finished; }
  void SetFinished(int i, bool on) { motion[i].finished = on; }
};

// Ten windows in two rows, overlapping their neighbours, on a 1280 x 1024 monitor.
void TenWindows(snow::WindowList& list, snow::MonitorLayout& monitors, snow::MonitorLayout& work) {
  list.Clear();
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 5; ++col) {
      const int x = 20 + col * 245;
      const int y = 180 + row * 380 + col * 20;
      list.Add(static_cast<std::uintptr_t>(100 + row * 5 + col), snow::ScreenRect{x, y, x + 270, y + 200}, true);
    }
  monitors.count = work.count = 0;
  monitors.Add({0, 0, 1280, 1024});
  work.Add({0, 0, 1280, 1024});
}

void Tick(benchmark::State& state, bool settle) {
  snow::FieldState field;
  field.count = 100;
  field.speed = 20;
  BenchSlots slots;
  for (snow::FlakeMotion& m : slots.motion) {
    m.halfWidth = m.halfHeight = 8;
    m.Init(snow::kSnowfall, 1280, 1024, slots.random);
    m.active = true;
  }
  auto windows = std::make_unique<snow::WindowList>();
  auto ledges = std::make_unique<snow::LedgeSet>();
  auto cover = std::make_unique<snow::SnowCover>();
  snow::MonitorLayout monitors, work;
  TenWindows(*windows, monitors, work);
  snow::BuildLedges(*windows, monitors, work, 12, *ledges);
  snow::ReleaseList released;
  cover->Update(*ledges, released);
  snow::SettleState settle_state;
  snow::CRuntimeRandom random;
  snow::TickPlan plan;
  // A while of snow first, so that the cover has grown.
  for (int i = 0; i < 5000 && settle; ++i) {
    snow::PlanTick(field, slots, false, false, false, 1000, random, plan);
    snow::SettleTick(field.cover, *cover, settle_state, slots, field.count, plan);
  }
  const long before = testsupport::AllocationsOnThisThread();
  long moves = 0;
  for (auto _ : state) {
    snow::PlanTick(field, slots, false, false, false, 1000, random, plan);
    if (settle) snow::SettleTick(field.cover, *cover, settle_state, slots, field.count, plan);
    moves += plan.moveCount;
    benchmark::DoNotOptimize(plan.moves);
  }
  state.counters["allocations"] = static_cast<double>(testsupport::AllocationsOnThisThread() - before);
  state.counters["moves_per_tick"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}

void TickSettleOff(benchmark::State& state) { Tick(state, false); }
void TickSettleOn(benchmark::State& state) { Tick(state, true); }

void SettleWindowsRead(benchmark::State& state) {
  auto windows = std::make_unique<snow::WindowList>();
  auto ledges = std::make_unique<snow::LedgeSet>();
  auto cover = std::make_unique<snow::SnowCover>();
  snow::MonitorLayout monitors, work;
  TenWindows(*windows, monitors, work);
  snow::ReleaseList released;
  const long before = testsupport::AllocationsOnThisThread();
  for (auto _ : state) {
    snow::BuildLedges(*windows, monitors, work, 12, *ledges);
    released.Clear();
    cover->Update(*ledges, released);
    benchmark::DoNotOptimize(released.count);
  }
  state.counters["allocations"] = static_cast<double>(testsupport::AllocationsOnThisThread() - before);
}

}  // namespace

BENCHMARK(TickSettleOff);
BENCHMARK(TickSettleOn);
BENCHMARK(SettleWindowsRead);
