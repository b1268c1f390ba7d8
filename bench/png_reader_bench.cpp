// Decoding a 512 x 512 RGBA PNG: PngReader::ReadFile against libpng's simplified API on the
// same file, both delivering blue, green, red, alpha bytes.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/core/png_reader.h"

namespace {

// Compares two PNG decoders on one generated picture. PictureFile writes it through libpng on
// first use and then returns the same path, so neither benchmark times the encoding. Each pass
// opens and decodes the file afresh, with a new reader or a new pixel buffer.
constexpr int kSide = 512;

// A picture that compresses like a photo with soft edges: gradients plus a little noise.
const std::string& PictureFile() {
  static const std::string path = [] {
    std::string file = "/tmp/glimmerfall_bench_512.png";
    std::vector<png_byte> pixels(kSide * kSide * 4);
    unsigned seed = 12345;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        seed = seed * 1103515245u + 12345u;
        // The top four bits of a 32-bit seed give noise from 0 to 15.
        const int noise = static_cast<int>(seed >> 28);
        png_byte* p = &pixels[(y * kSide + x) * 4];
        // The mask wraps values past 255: x = 250 with noise 10 gives 4.
        p[0] = static_cast<png_byte>((x + noise) & 255);
        p[1] = static_cast<png_byte>((y + noise) & 255);
        p[2] = static_cast<png_byte>(((x ^ y) + noise) & 255);
        // Needs no mask: the largest sum, 511 + 511 = 1022, gives 255.
        p[3] = static_cast<png_byte>((x + y) / 4);
      }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows. Without the file neither benchmark can run,
    // hence the abort.
    if (!png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr)) std::abort();
    return file;
  }();
  return path;
}

void BM_PngReaderReadFile(benchmark::State& state) {
  const std::string& path = PictureFile();
  for (auto _ : state) {
    imaging::PngReader reader;
    if (!reader.ReadFile(path)) state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(reader.Pixels());
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_PngReaderReadFile)->Unit(benchmark::kMillisecond);

void BM_LibpngSimplifiedRead(benchmark::State& state) {
  const std::string& path = PictureFile();
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) state.SkipWithError("begin failed");
    // Must follow the begin call, which fills in the format of the file, and precede
    // PNG_IMAGE_SIZE, which depends on it. Four bytes per pixel give 1048576 bytes here.
    image.format = PNG_FORMAT_BGRA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) state.SkipWithError("finish failed");
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
}
BENCHMARK(BM_LibpngSimplifiedRead)->Unit(benchmark::kMillisecond);

}  // namespace
