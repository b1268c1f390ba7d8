#include "imaging/core/colour_key.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

std::uint32_t ColourKey::LowPixel() const {
  return static_cast<std::uint32_t>(low_[0]) | (static_cast<std::uint32_t>(low_[1]) << 8) |
         (static_cast<std::uint32_t>(low_[2]) << 16);
}

std::uint32_t ColourKey::HighPixel() const {
  return static_cast<std::uint32_t>(low_[0] + span_[0]) | (static_cast<std::uint32_t>(low_[1] + span_[1]) << 8) |
         (static_cast<std::uint32_t>(low_[2] + span_[2]) << 16) | 0xFF000000u;
}

namespace {

// Bit i set when pixel i of the four at `pixels` matches the key; -1 when SSE2 is missing.
class FourPixelTest {
 public:
  explicit FourPixelTest(const ColourKey& key)
#if defined(__SSE2__)
      : low_(_mm_set1_epi32(static_cast<int>(key.LowPixel()))),
        high_(_mm_set1_epi32(static_cast<int>(key.HighPixel())))
#endif
  {
  }
#if defined(__SSE2__)
  static constexpr bool kAvailable = true;
  int Matches(const std::uint8_t* pixels) const {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    // A byte lies in [low, high] when both saturated differences are 0.
    const __m128i outside = _mm_or_si128(_mm_subs_epu8(p, high_), _mm_subs_epu8(low_, p));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(outside, _mm_setzero_si128())));
  }

 private:
  __m128i low_;
  __m128i high_;
#else
  static constexpr bool kAvailable = false;
  int Matches(const std::uint8_t*) const { return -1; }
#endif
};

}  // namespace

std::vector<PixelRun> FindOpaqueRuns(const std::uint8_t* pixels, int width, int height, const ColourKey& key) {
  std::vector<PixelRun> runs;
  if (!pixels || width <= 0 || height <= 0) return runs;
  const FourPixelTest four(key);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* line = pixels + static_cast<std::size_t>(row) * width * kBytesPerPixel;
    int runStart = -1;  // first column of the run being collected
    int column = 0;
    if (FourPixelTest::kAvailable) {
      for (; column + 4 <= width; column += 4) {
        const int matches = four.Matches(line + column * kBytesPerPixel);
        // Four alike that continue the current state need no look at single pixels.
        if (matches == 0xF && runStart < 0) continue;
        if (matches == 0 && runStart >= 0) continue;
        for (int i = 0; i < 4; ++i) {
          const bool isKey = (matches >> i) & 1;
          if (!isKey && runStart < 0) {
            runStart = column + i;
          } else if (isKey && runStart >= 0) {
            runs.push_back(PixelRun{row, runStart, column + i});
            runStart = -1;
          }
        }
      }
    }
    for (; column < width; ++column) {
      const bool isKey = key.Matches(line + column * kBytesPerPixel);
      if (!isKey && runStart < 0) {
        runStart = column;
      } else if (isKey && runStart >= 0) {
        runs.push_back(PixelRun{row, runStart, column});
        runStart = -1;
      }
    }
    if (runStart >= 0) runs.push_back(PixelRun{row, runStart, width});
  }
  return runs;
}

}  // namespace imaging
