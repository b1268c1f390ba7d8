// Rotation of one 256 x 256 clock layer: ours (nearest and three-point filter) against pixman's
// nearest and bilinear affine transforms of the same picture about the same centre.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/core/pixel_format.h"
#include "imaging/core/rotation.h"

namespace {

// Runs two rotation implementations over the same two pictures, one mostly transparent and one
// fully opaque. Layer and OpaqueLayer build their pixels once and hand out references. Ours and
// Pixman hold the timed loops, and the small BM_ functions choose picture and filter. The angle in
// degrees comes from the benchmark argument, and everything derived from it is computed before
// timing starts.
constexpr int kSize = 256;

// A hand-like layer: mostly transparent, an opaque soft-edged bar from the centre upward.
const std::vector<std::uint8_t>& Layer() {
  static const std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> p(imaging::PixelBufferSize(kSize, kSize), 0);
    for (int r = 0; r < kSize; ++r) {
      for (int c = 0; c < kSize; ++c) {
        const double dx = std::fabs(c - kSize / 2.0);
        // The bar covers rows 11 to 137 and fades to nothing 12 columns from column 128. At column
        // 134 dx is 6, a is 0.5 and alpha becomes 127.
        const double a = r < kSize / 2 + 10 && r > 10 ? std::fmax(0.0, 1.0 - dx / 12.0) : 0.0;
        const int alpha = static_cast<int>(a * 255);
        std::uint8_t* px = &p[(r * kSize + c) * 4];
        // Colours are multiplied by alpha, so none exceeds it: at column 134 the value 170 with
        // alpha 127 is stored as 84.
        px[0] = static_cast<std::uint8_t>(alpha * ((c * 7) & 0xFF) / 255);
        px[1] = static_cast<std::uint8_t>(alpha * ((r * 3) & 0xFF) / 255);
        px[2] = static_cast<std::uint8_t>(alpha);
        px[3] = static_cast<std::uint8_t>(alpha);
      }
    }
    return p;
  }();
  return pixels;
}

// A photograph-like layer: every pixel opaque (a clock background).
const std::vector<std::uint8_t>& OpaqueLayer() {
  static const std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> p(imaging::PixelBufferSize(kSize, kSize));
    unsigned state = 1;
    for (std::size_t i = 0; i < p.size(); ++i) {
      state = state * 1103515245u + 12345u;
      // Every fourth byte is alpha, so the pseudo-random colours need no scaling.
      p[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(state >> 16);
    }
    return p;
  }();
  return pixels;
}

void Ours(benchmark::State& state, const std::vector<std::uint8_t>& source, bool interpolate) {
  const int degrees = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> out(source.size());
  const double radians = imaging::AngleToRadians(degrees);
  for (auto _ : state) {
    imaging::RotatePixels(source.data(), kSize, kSize, radians, interpolate, 0, out.data());
    benchmark::DoNotOptimize(out.data());
    // Makes the compiler treat the output as read, so the writes of a pass cannot be dropped.
    benchmark::ClobberMemory();
  }
}

void Pixman(benchmark::State& state, const std::vector<std::uint8_t>& source, pixman_filter_t filter) {
  const int degrees = static_cast<int>(state.range(0));
  // Pixman takes a pointer to non-const pixels, so it gets a copy. The images use these vectors
  // directly, which must therefore live until the images are released.
  std::vector<std::uint8_t> in = source;
  std::vector<std::uint8_t> out(source.size());
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                                 reinterpret_cast<std::uint32_t*>(in.data()), kSize * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize,
                                                 reinterpret_cast<std::uint32_t*>(out.data()), kSize * 4);
  // Destination -> source: about the centre, by the angle (the inverse of a clockwise turn).
  const double theta = imaging::AngleToRadians(degrees);
  pixman_f_transform f;
  // Each step is applied after the previous one: centre to origin, turn, then back. For a quarter
  // turn, a destination point 10 to the right of the centre reads the source 10 above it, so the
  // upright bar appears on the right.
  pixman_f_transform_init_translate(&f, -kSize / 2.0, -kSize / 2.0);
  pixman_f_transform_rotate(&f, nullptr, std::cos(theta), -std::sin(theta));
  pixman_f_transform_translate(&f, nullptr, kSize / 2.0, kSize / 2.0);
  pixman_transform t;
  // Converts the floating-point matrix to the fixed-point form that pixman images take.
  pixman_transform_from_pixman_f_transform(&t, &f);
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, filter, nullptr, 0);
  for (auto _ : state) {
    // PIXMAN_OP_SRC replaces the destination, so passes do not blend into each other.
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSize, kSize);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void BM_RotateNearest(benchmark::State& s) { Ours(s, Layer(), false); }
void BM_RotateInterpolated(benchmark::State& s) { Ours(s, Layer(), true); }
void BM_PixmanNearest(benchmark::State& s) { Pixman(s, Layer(), PIXMAN_FILTER_NEAREST); }
void BM_PixmanBilinear(benchmark::State& s) { Pixman(s, Layer(), PIXMAN_FILTER_BILINEAR); }
void BM_RotateNearestOpaque(benchmark::State& s) { Ours(s, OpaqueLayer(), false); }
void BM_RotateInterpolatedOpaque(benchmark::State& s) { Ours(s, OpaqueLayer(), true); }
void BM_PixmanNearestOpaque(benchmark::State& s) { Pixman(s, OpaqueLayer(), PIXMAN_FILTER_NEAREST); }
void BM_PixmanBilinearOpaque(benchmark::State& s) { Pixman(s, OpaqueLayer(), PIXMAN_FILTER_BILINEAR); }

// Continues the registration with chained calls. Each Arg is a separate run, and its value arrives
// as state.range(0).
#define ANGLES ->Arg(17)->Arg(45)->Arg(90)->Arg(213)->Unit(benchmark::kMicrosecond)
// Registered in pairs, so each result is printed next to its pixman counterpart.
BENCHMARK(BM_RotateNearest) ANGLES;
BENCHMARK(BM_PixmanNearest) ANGLES;
BENCHMARK(BM_RotateInterpolated) ANGLES;
BENCHMARK(BM_PixmanBilinear) ANGLES;
BENCHMARK(BM_RotateNearestOpaque) ANGLES;
BENCHMARK(BM_PixmanNearestOpaque) ANGLES;
BENCHMARK(BM_RotateInterpolatedOpaque) ANGLES;
BENCHMARK(BM_PixmanBilinearOpaque) ANGLES;

}  // namespace
