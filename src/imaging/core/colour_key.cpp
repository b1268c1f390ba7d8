#include "imaging/core/colour_key.h"

#include <algorithm>

#include "imaging/core/pixel_format.h"

namespace imaging {

ColourKey::ColourKey(std::uint32_t keyColour, std::uint32_t toleranceColour) {
  // Pixel byte i (blue, green, red) comes from bits 16, 8 and 0 of a colour value.
  const int shifts[3] = {16, 8, 0};
  for (int i = 0; i < 3; ++i) {
    const unsigned key = (keyColour >> shifts[i]) & 0xFFu;
    const unsigned tolerance = (toleranceColour >> shifts[i]) & 0xFFu;
    const unsigned high = std::min(key + tolerance, 255u);
    low_[i] = static_cast<std::uint8_t>(key);
    span_[i] = static_cast<std::uint8_t>(high - key);
  }
}

bool ColourKey::Matches(const std::uint8_t* pixel) const {
  // value in [low, low + span] <=> (value - low) mod 256 <= span, as span <= 255 - low.
  return static_cast<std::uint8_t>(pixel[kBlue] - low_[0]) <= span_[0] &&
         static_cast<std::uint8_t>(pixel[kGreen] - low_[1]) <= span_[1] &&
         static_cast<std::uint8_t>(pixel[kRed] - low_[2]) <= span_[2];
}

std::vector<PixelRun> FindOpaqueRuns(const std::uint8_t* pixels, int width, int height, const ColourKey& key) {
  std::vector<PixelRun> runs;
  if (!pixels || width <= 0 || height <= 0) return runs;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* line = pixels + static_cast<std::size_t>(row) * width * kBytesPerPixel;
    int column = 0;
    while (column < width) {
      while (column < width && key.Matches(line + column * kBytesPerPixel)) ++column;
      if (column == width) break;
      const int left = column;
      while (column < width && !key.Matches(line + column * kBytesPerPixel)) ++column;
      runs.push_back(PixelRun{row, left, column});
    }
  }
  return runs;
}

}  // namespace imaging
