/*
 * Checks two in-place operations on BGRA bytes against worked tables. PremultiplyPixels scales
 * colour by the pixel's own alpha over 255 and keeps that alpha, while BlendWithMask scales by the
 * mask's alpha over 256 and stores that alpha in the pixel. Both truncate, so the rows where
 * rounding would give another value matter most.
 */
#include "imaging/core/premultiply.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Bgra = std::array<std::uint8_t, 4>;

TEST(PremultiplyPixels, ScalesColourByAlphaTruncating) {
  struct Case {
    Bgra in;
    Bgra out;
  };
  const Case cases[] = {
      {{200, 100, 50, 128}, {100, 50, 25, 128}},
      {{200, 100, 50, 0}, {0, 0, 0, 0}},
      {{255, 17, 0, 255}, {255, 17, 0, 255}},
      {{255, 255, 255, 1}, {1, 1, 1, 1}},
      {{1, 254, 128, 254}, {0, 253, 127, 254}},  // 1*254/255 = 0.996 -> 0
  };
  for (const Case& c : cases) {
    // The call overwrites its buffer, so it gets a copy and the row stays intact for the failure
    // message.
    Bgra pixel = c.in;
    imaging::PremultiplyPixels(pixel.data(), 1, 1);
    EXPECT_EQ(pixel, c.out) << "in " << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << ","
                            << int(c.in[3]);
  }
}

TEST(PremultiplyPixels, CoversEveryPixelOfTheSize) {
  std::uint8_t pixels[3 * 2 * 4];
  for (int i = 0; i < 6; ++i) {
    pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 200;
    pixels[i * 4 + 3] = 128;
  }
  // 200 * 128 / 255 = 100.4, truncated to 100; a pixel that is passed over would still read 200.
  imaging::PremultiplyPixels(pixels, 3, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i * 4], 100) << "pixel " << i;
}

TEST(BlendWithMask, DividesByTwoHundredFiftySixAndTakesTheMaskAlpha) {
  struct Case {
    Bgra pixel;
    std::uint8_t maskAlpha;
    Bgra out;
  };
  const Case cases[] = {
      {{255, 255, 255, 255}, 255, {254, 254, 254, 255}},  // opaque mask still lowers 255
      {{255, 128, 1, 7}, 255, {254, 127, 0, 255}},        // the image's own alpha is replaced
      {{200, 100, 50, 255}, 128, {100, 50, 25, 128}},
      {{200, 100, 50, 255}, 0, {0, 0, 0, 0}},
      {{3, 0, 255, 0}, 100, {1, 0, 99, 100}},
  };
  for (const Case& c : cases) {
    Bgra pixel = c.pixel;
    const Bgra mask = {9, 9, 9, c.maskAlpha};  // mask colour does not count
    imaging::BlendWithMask(pixel.data(), mask.data(), 1, 1);
    EXPECT_EQ(pixel, c.out) << "mask alpha " << int(c.maskAlpha);
  }
}

}  // namespace
