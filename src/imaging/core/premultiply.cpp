/*
 * Scales colour bytes by an alpha in place, one pixel at a time, in integer arithmetic. Both
 * functions take their loop bound from PixelBufferSize, so a side of zero or less changes nothing.
 */
#include "imaging/core/premultiply.h"

#include "imaging/core/pixel_format.h"

namespace imaging {

void PremultiplyPixels(std::uint8_t* pixels, int width, int height) {
  if (!pixels) return;
  const std::size_t bytes = PixelBufferSize(width, height);
  for (std::size_t i = 0; i < bytes; i += kBytesPerPixel) {
    std::uint8_t* p = pixels + i;
    const unsigned alpha = p[kAlpha];
    // Colour 200 at alpha 128 gives 25600 / 255, cut to 100. Alpha 255 keeps the colour, and a
    // second call would darken translucent pixels again.
    p[kBlue] = static_cast<std::uint8_t>(p[kBlue] * alpha / 255u);
    p[kGreen] = static_cast<std::uint8_t>(p[kGreen] * alpha / 255u);
    p[kRed] = static_cast<std::uint8_t>(p[kRed] * alpha / 255u);
  }
}

void BlendWithMask(std::uint8_t* pixels, const std::uint8_t* mask, int width, int height) {
  if (!pixels || !mask) return;
  const std::size_t bytes = PixelBufferSize(width, height);
  for (std::size_t i = 0; i < bytes; i += kBytesPerPixel) {
    std::uint8_t* p = pixels + i;
    // Only the mask's alpha byte counts; its colours are ignored.
    const unsigned alpha = mask[i + kAlpha];
    // trunc(c * (a / 256)) is exact in integers: a / 256 has an exact binary fraction.
    p[kBlue] = static_cast<std::uint8_t>((p[kBlue] * alpha) >> 8);
    p[kGreen] = static_cast<std::uint8_t>((p[kGreen] * alpha) >> 8);
    p[kRed] = static_cast<std::uint8_t>((p[kRed] * alpha) >> 8);
    // The pixel's former alpha is replaced, not multiplied in.
    p[kAlpha] = static_cast<std::uint8_t>(alpha);
  }
}

}  // namespace imaging
