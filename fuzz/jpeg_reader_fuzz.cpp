// Feeds arbitrary bytes to the JPEG decoder (header checks, scaling, turning upright): it must
// fail cleanly, never crash or leak.
#include <cstddef>
#include <cstdint>

#include "imaging/core/jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  imaging::JpegReader reader;
  // A small box lets the decoder scale down, as the slideshow does; the first byte picks it.
  const int box = size > 0 && (data[0] & 1) ? 32 : 0;
  if (reader.ReadMemory(data, size, box, box) == imaging::PictureResult::Ok) {
    const std::size_t bytes = static_cast<std::size_t>(reader.Width()) * reader.Height() * 4;
    unsigned sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum += reader.Pixels()[i];
    volatile unsigned sink = sum;
    (void)sink;
  }
  return 0;
}
