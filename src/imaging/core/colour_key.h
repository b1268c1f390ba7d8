// The colour-key scan behind window regions for pictures without an alpha channel: which pixels
// count as transparent, and the runs of the others, row by row.
#pragma once
#include <cstdint>
#include <vector>

namespace imaging {

// Per channel, a pixel is key-coloured when its value lies from the key's value to the key's
// value plus the tolerance's value (capped at 255). Both are GDI colour values 0x00BBGGRR.
class ColourKey {
 public:
  ColourKey(std::uint32_t keyColour, std::uint32_t toleranceColour);
  // Red, green and blue of the pixel (blue, green, red, alpha bytes) all lie in their ranges;
  // alpha does not count.
  bool Matches(const std::uint8_t* pixel) const;
  // The ranges as packed pixels (blue in the low byte); alpha spans 0-255.
  std::uint32_t LowPixel() const;
  std::uint32_t HighPixel() const;

 private:
  std::uint8_t low_[3];   // blue, green, red
  std::uint8_t span_[3];  // high - low
};

// One maximal run of non-key pixels in one row: columns [left, right).
struct PixelRun {
  int row;
  int left;
  int right;
  friend bool operator==(const PixelRun& a, const PixelRun& b) {
    return a.row == b.row && a.left == b.left && a.right == b.right;
  }
};

// Scans rows from the top, each from the left, and lists every maximal run of pixels that do
// not match the key.
std::vector<PixelRun> FindOpaqueRuns(const std::uint8_t* pixels, int width, int height, const ColourKey& key);

}  // namespace imaging
