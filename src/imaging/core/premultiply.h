// Premultiplication of the colour bytes by alpha, and the mask blend that shapes an image.
#pragma once
#include <cstdint>

namespace imaging {

// c = c * a / 255 (truncating) for blue, green and red of every pixel; alpha stays.
void PremultiplyPixels(std::uint8_t* pixels, int width, int height);

// Gives `pixels` the shape of `mask` (both width x height): every colour byte becomes
// trunc(c * maskAlpha / 256) and alpha becomes the mask's alpha. The division is by 256, so an
// opaque mask lowers 255 to 254.
void BlendWithMask(std::uint8_t* pixels, const std::uint8_t* mask, int width, int height);

}  // namespace imaging
