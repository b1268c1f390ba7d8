// Feeds arbitrary bytes to the PNG decoder: it must fail cleanly, never crash or leak.
#include <cstddef>
#include <cstdint>

#include "imaging/core/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  imaging::PngReader reader;
  if (reader.ReadMemory(data, size)) {
    // Touch every pixel so that a short buffer shows up under the sanitizers.
    const std::size_t bytes = static_cast<std::size_t>(reader.Width()) * reader.Height() * 4;
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum += reader.Pixels()[i];
    volatile unsigned sink = sum;
    (void)sink;
  }
  return 0;
}
