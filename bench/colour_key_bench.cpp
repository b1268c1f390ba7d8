// The run scan behind RegionFromColourKey over a 512 x 512 key bitmap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "imaging/core/colour_key.h"
#include "imaging/core/pixel_format.h"

namespace {

constexpr int kSize = 512;

// White (the key) around a disc; `speckle` scatters key pixels inside it for many short runs.
std::vector<std::uint8_t> KeyBitmap(bool speckle) {
  // Filling with 255 makes the background white, the key colour 0xFFFFFF, so only the pixels
  // written below can stand apart from it.
  std::vector<std::uint8_t> p(imaging::PixelBufferSize(kSize, kSize), 255);
  unsigned state = 5;
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c < kSize; ++c) {
      const int dx = c - kSize / 2;
      const int dy = r - kSize / 2;
      // A circle of radius 240 round (256, 256): row 256 is inside it from column 16 to 496, and a
      // margin of key pixels stays at the edges.
      if (dx * dx + dy * dy > 240 * 240) continue;
      // The seed is fixed, so the speckles are the same in each run. Two bits of the state decide,
      // which leaves about a quarter of the disc as key.
      state = state * 1103515245u + 12345u;
      if (speckle && ((state >> 16) & 3) == 0) continue;
      std::uint8_t* px = &p[(r * kSize + c) * 4];
      // The constant 80 keeps a disc pixel far from white even where the other two bytes reach
      // 255, as at row 255, column 255.
      px[0] = 80;
      px[1] = static_cast<std::uint8_t>(c);
      px[2] = static_cast<std::uint8_t>(r);
    }
  }
  return p;
}

void Scan(benchmark::State& state, bool speckle) {
  const std::vector<std::uint8_t> pixels = KeyBitmap(speckle);
  const imaging::ColourKey key(0xFFFFFF, 0x101010);
  std::size_t runs = 0;
  for (auto _ : state) {
    const std::vector<imaging::PixelRun> found = imaging::FindOpaqueRuns(pixels.data(), kSize, kSize, key);
    runs = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["runs"] = static_cast<double>(runs);
}

void BM_ColourKeyRunsDisc(benchmark::State& s) { Scan(s, false); }
void BM_ColourKeyRunsSpeckled(benchmark::State& s) { Scan(s, true); }
BENCHMARK(BM_ColourKeyRunsDisc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColourKeyRunsSpeckled)->Unit(benchmark::kMicrosecond);

}  // namespace
