// One tick of 100 flakes in each motion mode: time per flake step and allocations per tick.
#include <benchmark/benchmark.h>

#include "shared_support/allocation_count.h"
#include "snow/core/flake_motion.h"

namespace {

// Takes the place of a real window: moves are only counted, so the figure holds the motion
// arithmetic without the cost of a window system.
class CountingMover : public snow::WindowMover {
 public:
  void MoveWindowTo(int x, int y) override {
    ++moves;
    // Using the coordinates keeps the compiler from dropping the work that produced them.
    benchmark::DoNotOptimize(x + y);
  }
  long moves = 0;
};

void FlakeStep(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  constexpr int kFlakes = 100;
  snow::CRuntimeRandom random;
  snow::FlakeMotion flakes[kFlakes];
  for (snow::FlakeMotion& f : flakes) {
    f.halfWidth = f.halfHeight = 12;
    f.Init(mode, 1920, 1080, random);
    f.active = true;
  }
  CountingMover mover;
  const double factor = 20 * 0.05;  // the default speed setting
  // Read after the flakes are set up, so that only allocations made by the ticks count.
  const long before = testsupport::AllocationsOnThisThread();
  for (auto _ : state) {
    for (snow::FlakeMotion& f : flakes) f.Step(factor, random, mover);
    benchmark::ClobberMemory();
  }
  const long allocated = testsupport::AllocationsOnThisThread() - before;
  state.SetItemsProcessed(state.iterations() * kFlakes);
  // An inverted rate is time divided by count: 100000 steps in 0.002 s give 20 ns, stored in
  // seconds.
  state.counters["ns_per_flake_step"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kFlakes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocated);
  // 1 means one window move per flake and tick on average.
  state.counters["moves_per_step"] =
      static_cast<double>(mover.moves) / static_cast<double>(state.iterations() * kFlakes);
}

}  // namespace

BENCHMARK(FlakeStep)->Arg(snow::kSnowfall)->Arg(snow::kRising)->Arg(snow::kPingPong)->ArgName("mode");
