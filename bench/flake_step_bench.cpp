// One tick of 100 flakes in each motion mode: time per flake step and allocations per tick.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>

#include "snow/core/flake_motion.h"

namespace {

std::atomic<long> allocations{0};

class CountingMover : public snow::WindowMover {
 public:
  void MoveWindowTo(int x, int y) override {
    ++moves;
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
  const long before = allocations.load();
  for (auto _ : state) {
    for (snow::FlakeMotion& f : flakes) f.Step(factor, random, mover);
    benchmark::ClobberMemory();
  }
  const long allocated = allocations.load() - before;
  state.SetItemsProcessed(state.iterations() * kFlakes);
  state.counters["ns_per_flake_step"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kFlakes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocated);
  state.counters["moves_per_step"] =
      static_cast<double>(mover.moves) / static_cast<double>(state.iterations() * kFlakes);
}

}  // namespace

BENCHMARK(FlakeStep)->Arg(snow::kSnowfall)->Arg(snow::kRising)->Arg(snow::kPingPong)->ArgName("mode");

// Counts every allocation of the process so that a step that allocates shows up above. Kept
// out of line: inlined into callers, GCC pairs malloc and delete and warns.
__attribute__((noinline)) void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(size ? size : 1);
  if (!p) std::abort();
  return p;
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
