// The snow worker's tick without its window calls: the pause bookkeeping, the stepping of
// the shown flakes with their moves recorded, and the wave chance. Per tick, for 15 and 100
// flakes at speeds 20 and 100. SnowTickFullScreen: the same with the test for flakes under a
// full-screen window, "covered" 0 (nothing covered: the test's shortest way) or 1 (a second
// monitor is covered, no flake is on it: every flake is looked up and all still move).
// Each with the allocations of its loop (none).
#include <benchmark/benchmark.h>

#include "shared_support/allocation_count.h"
#include "snow/core/snow_tick.h"

namespace {

struct BenchSlots {
  snow::FlakeMotion motion[snow::kFlakesUsed];
  snow::CRuntimeRandom random;
  bool HasWindow(int) const { return true; }
  bool WindowShown(int) const { return true; }
  void Step(int i, double factor, snow::WindowMover& mover) { motion[i].Step(factor, random, mover); }
  const snow::FlakeMotion& Motion(int i) const { return motion[i]; }
  bool Finished(int i) const { return motion[i].finished; }
  void SetFinished(int i, bool on) { motion[i].finished = on; }
};

void SnowTick(benchmark::State& state) {
  snow::FieldState field;
  field.count = static_cast<int>(state.range(0));
  field.speed = static_cast<int>(state.range(1));
  BenchSlots slots;
  for (snow::FlakeMotion& m : slots.motion) {
    m.halfWidth = m.halfHeight = 8;  // 16 x 16 sprites
    m.Init(snow::kSnowfall, 1280, 1024, slots.random);
    m.active = true;
  }
  snow::CRuntimeRandom random;
  snow::TickPlan plan;
  long moves = 0;
  const long before = testsupport::AllocationsOnThisThread();
  for (auto _ : state) {
    snow::PlanTick(field, slots, false, false, false, 1000, random, plan);
    moves += plan.moveCount;
    benchmark::DoNotOptimize(plan.moves);
  }
  state.counters["allocations"] = static_cast<double>(testsupport::AllocationsOnThisThread() - before);
  state.counters["moves_per_tick"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}

}  // namespace

void SnowTickFullScreen(benchmark::State& state) {
  snow::FieldState field;
  field.count = static_cast<int>(state.range(0));
  field.speed = static_cast<int>(state.range(1));
  field.cover.monitors.Add({0, 0, 1280, 1024});
  field.cover.monitors.Add({1280, 0, 2304, 768});
  field.cover.covered = state.range(2) ? 2u : 0u;
  BenchSlots slots;
  for (snow::FlakeMotion& m : slots.motion) {
    m.halfWidth = m.halfHeight = 8;
    m.Init(snow::kSnowfall, 1240, 1024, slots.random);  // all on the first monitor
    m.active = true;
  }
  snow::CRuntimeRandom random;
  snow::TickPlan plan;
  long moves = 0, hides = 0;
  const long before = testsupport::AllocationsOnThisThread();
  for (auto _ : state) {
    snow::PlanTick(field, slots, false, false, false, 1000, random, plan);
    moves += plan.moveCount;
    hides += plan.hideCount;
    benchmark::DoNotOptimize(plan.moves);
  }
  state.counters["allocations"] = static_cast<double>(testsupport::AllocationsOnThisThread() - before);
  state.counters["moves_per_tick"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
  state.counters["hides"] = static_cast<double>(hides);
}

BENCHMARK(SnowTick)->ArgNames({"flakes", "speed"})->Args({15, 20})->Args({15, 100})->Args({100, 20})->Args({100, 100});
BENCHMARK(SnowTickFullScreen)
    ->ArgNames({"flakes", "speed", "covered"})
    ->Args({15, 20, 0})
    ->Args({15, 20, 1})
    ->Args({100, 100, 0})
    ->Args({100, 100, 1});
