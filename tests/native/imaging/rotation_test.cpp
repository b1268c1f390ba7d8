/*
 * Checks the pixel rotation against a plain reference that maps each target pixel back to a source
 * position, with nearest copying and with three-point interpolation. Picture supplies repeatable
 * input, Rotate runs the library into a pre-marked buffer, and FirstDifference finds the first
 * pixel where the two results part. They are compared byte for byte, so the reference has to share
 * the library's centre, truncation and edge limits. Further tests pin single properties such as
 * the fill, the turning direction and the sampling filter.
 */
#include "imaging/core/rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/core/pixel_format.h"

namespace {

using Buffer = std::vector<std::uint8_t>;

// Deterministic pictures with varied colours and a share of fully transparent pixels.
Buffer Picture(int width, int height, unsigned seed) {
  Buffer pixels(imaging::PixelBufferSize(width, height));
  unsigned state = seed;
  for (std::uint8_t& byte : pixels) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a short period, so the byte comes from bits 16
    // to 23.
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  // Byte 3 is the first pixel's alpha and 28 bytes are seven pixels, so pixels 0, 7, 14 and so on
  // become transparent but keep their colour bytes.
  for (std::size_t i = 3; i < pixels.size(); i += 28) pixels[i] = 0;
  return pixels;
}

Buffer Rotate(const Buffer& source, int width, int height, int degrees, bool interpolate) {
  // The 0xEE marks make a target pixel that the rotation fails to write differ from the fill value
  // 0.
  Buffer out(source.size(), 0xEE);
  imaging::RotatePixels(source.data(), width, height, imaging::AngleToRadians(degrees), interpolate, 0, out.data());
  return out;
}

// The rotation written out directly from its definition, one pixel at a time.
struct Reference {
  const Buffer& src;
  int w, h;

  std::uint8_t At(int column, int row, int byte) const { return src[(row * w + column) * 4 + byte]; }

  void Sample(double x, double y, std::uint8_t* out) const {
    // A position between -1 and 0 passes the range test in Rotate, because truncation turns it
    // into column or row 0; it takes the edge pixel unblended.
    if (x < 0 || y < 0) {
      const int column = std::max(static_cast<int>(std::trunc(x)), 0);
      const int row = std::max(static_cast<int>(std::trunc(y)), 0);
      for (int b = 0; b < 4; ++b) out[b] = At(column, row, b);
      return;
    }
    const int x0 = static_cast<int>(std::trunc(x));
    const int y0 = static_cast<int>(std::trunc(y));
    const double fx = x - x0;
    const double fy = y - y0;
    const int x1 = std::min(x0 + 1, w - 1);
    const int y1 = std::min(y0 + 1, h - 1);
    for (int b = 0; b < 4; ++b) {
      // The weights (2 - fx - fy) / 2, fx / 2 and fy / 2 add up to 1 and none is negative, so the
      // value stays within 0 to 255.
      const double value = 0.5 * ((2 - fx - fy) * At(x0, y0, b) + fx * At(x1, y0, b) + fy * At(x0, y1, b));
      out[b] = static_cast<std::uint8_t>(std::trunc(value));
    }
  }

  Buffer Rotate(int degrees, bool interpolate) const {
    Buffer out(src.size(), 0);
    // The remainder keeps the sign of the dividend: -90 % 360 is -90, and adding 360 gives 270.
    // The second remainder brings 377 back to 17.
    const int normal = ((degrees % 360) + 360) % 360;
    const double theta = normal * 3.14159265358979323846 / 180.0;
    // Angle zero needs its own way out: the mapping below would read column c + 1 for column c and
    // leave the last row empty.
    if (theta == 0) return src;
    const int cx = w / 2 + w % 2;
    const int cy = h / 2 + h % 2;
    for (int r = 0; r < h; ++r) {
      for (int c = 0; c < w; ++c) {
        const int X = c + 1 - cx;
        const int Y = r - cy;
        const double u = X * std::cos(theta) + Y * std::sin(theta);
        const double v = Y * std::cos(theta) - X * std::sin(theta);
        const int iu = static_cast<int>(std::trunc(u));
        const int iv = static_cast<int>(std::trunc(v));
        // Only source columns 0 to w - 2 and rows 0 to h - 2 count as covered: with w = 7 the
        // centre is 4 and iu may run from -4 to 1. Other target pixels keep the 0 they were
        // created with.
        if (!(-cx <= iu && iu < w - 1 - cx && -cy <= iv && iv < h - 1 - cy)) continue;
        std::uint8_t* target = &out[(r * w + c) * 4];
        // Nearest mode copies all four bytes even when alpha is 0; interpolation leaves such a
        // target empty, whatever the neighbours hold.
        if (!interpolate) {
          for (int b = 0; b < 4; ++b) target[b] = At(iu + cx, iv + cy, b);
        } else if (At(iu + cx, iv + cy, 3) != 0) {
          Sample(cx + u, cy + v, target);
        }
      }
    }
    return out;
  }
};

int FirstDifference(const Buffer& a, const Buffer& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<int>(i / 4);
  return -1;
}

TEST(Rotation, MatchesTheDefinitionOnOddNonSquarePictures) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{7, 5}, {31, 18}, {2, 3}};
  const int angles[] = {1, 13, 30, 45, 90, 137, 180, 233, 270, 359, -90, 720 + 17};
  for (const Size& size : sizes) {
    const Buffer source = Picture(size.w, size.h, 7u * size.w + size.h);
    const Reference reference{source, size.w, size.h};
    for (int degrees : angles) {
      for (bool interpolate : {false, true}) {
        const Buffer ours = Rotate(source, size.w, size.h, degrees, interpolate);
        EXPECT_EQ(FirstDifference(ours, reference.Rotate(degrees, interpolate)), -1)
            << size.w << "x" << size.h << " at " << degrees << (interpolate ? " interpolated" : " nearest")
            << ": first differing pixel";
      }
    }
  }
}

TEST(Rotation, VeryWidePicturesMatchTheDefinitionToo) {
  // Beyond 32767 pixels a side the rotation takes another way through the pixels.
  for (int width : {32767, 32768}) {
    const Buffer source = Picture(width, 3, 99);
    const Reference reference{source, width, 3};
    for (bool interpolate : {false, true}) {
      EXPECT_EQ(FirstDifference(Rotate(source, width, 3, 180, interpolate), reference.Rotate(180, interpolate)), -1)
          << width << (interpolate ? " interpolated" : " nearest");
    }
  }
}

TEST(Rotation, WholeTurnsAndNegativeAnglesNormalise) {
  struct Case {
    int degrees;
    int sameAs;
  };
  const Case cases[] = {{0, 0}, {360, 0}, {720, 0}, {-360, 0}, {-90, 270}, {450, 90}, {-1, 359}};
  for (const Case& c : cases) {
    // The doubles must be equal, not just near, so that angles a whole turn apart rotate to
    // identical bytes.
    EXPECT_EQ(imaging::AngleToRadians(c.degrees), imaging::AngleToRadians(c.sameAs)) << c.degrees;
  }
  EXPECT_EQ(imaging::AngleToRadians(180), 3.14159265358979323846);
}

TEST(Rotation, AngleZeroIsAnExactCopyIncludingTheLastRowAndColumn) {
  const struct {
    int w, h;
  } sizes[] = {{1, 1}, {1, 6}, {6, 1}, {9, 4}};
  for (const auto& size : sizes) {
    // The first pixel of Picture has alpha 0, so this also shows that interpolation at angle zero
    // keeps the colour bytes of transparent pixels.
    const Buffer source = Picture(size.w, size.h, 3);
    for (int degrees : {0, 360, 720}) {
      for (bool interpolate : {false, true}) {
        EXPECT_EQ(Rotate(source, size.w, size.h, degrees, interpolate), source)
            << size.w << "x" << size.h << " at " << degrees;
      }
    }
  }
}

TEST(Rotation, OnePixelWideOrHighSourceLeavesOnlyFill) {
  const struct {
    int w, h;
  } sizes[] = {{1, 1}, {1, 7}, {7, 1}};
  for (const auto& size : sizes) {
    // At width 1 the centre is 1 and the range -1 <= iu < -1 is empty, so no source pixel is
    // reached; a copied one would show as 0xFF.
    Buffer source(imaging::PixelBufferSize(size.w, size.h), 0xFF);
    for (int degrees : {1, 90, 180, 271}) {
      for (bool interpolate : {false, true}) {
        const Buffer out = Rotate(source, size.w, size.h, degrees, interpolate);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0; }))
            << size.w << "x" << size.h << " at " << degrees;
      }
    }
  }
}

TEST(Rotation, UncoveredPixelsTakeTheFillPixel) {
  const Buffer source(imaging::PixelBufferSize(6, 6), 0xFF);
  Buffer out(source.size(), 0);
  const std::uint32_t fill = imaging::PixelFromColour(0x00112233);
  // The corner at column 5, row 0 has X = 3 and Y = -3, so v = -3 * 0.707 - 3 * 0.707 = -4.24,
  // which truncates to -4, beyond the limit of -3.
  imaging::RotatePixels(source.data(), 6, 6, imaging::AngleToRadians(45), false, fill, out.data());
  // The top-right corner maps above the picture; the opaque centre is copied.
  const std::uint8_t* corner = &out[5 * 4];
  EXPECT_EQ(corner[0], 0x11);  // blue from bits 16-23 of the colour value
  EXPECT_EQ(corner[1], 0x22);
  EXPECT_EQ(corner[2], 0x33);
  EXPECT_EQ(corner[3], 0x00);
  const std::uint8_t* middle = &out[(3 * 6 + 3) * 4];
  EXPECT_EQ(middle[3], 0xFF);
}

TEST(Rotation, InterpolationKeepsPixelsWithTransparentNearestSourceEmpty) {
  // Alternating transparent and opaque columns: every transparent nearest source pixel has
  // opaque neighbours that the filter would otherwise blend in.
  const int w = 17;
  const int h = 13;
  Buffer source(imaging::PixelBufferSize(w, h));
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      for (int b = 0; b < 4; ++b) source[(r * w + c) * 4 + b] = (c % 2) ? 255 : 0;
  const double theta = imaging::AngleToRadians(30);
  const imaging::RotationCentre centre = imaging::CentreOf(w, h);
  const Buffer out = Rotate(source, w, h, 30, true);
  int transparentNearest = 0;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const int X = c + 1 - centre.x;
      const int Y = r - centre.y;
      const int column = static_cast<int>(X * std::cos(theta) + Y * std::sin(theta)) + centre.x;
      const int row = static_cast<int>(Y * std::cos(theta) - X * std::sin(theta)) + centre.y;
      // Leaves only covered targets whose nearest source column is even, that is transparent.
      // Halfway to the opaque neighbour the filter alone would give 0.5 * 0.5 * 255 = 63 instead
      // of 0.
      if (column < 0 || column >= w - 1 || row < 0 || row >= h - 1 || column % 2) continue;
      ++transparentNearest;
      for (int b = 0; b < 4; ++b) EXPECT_EQ(out[(r * w + c) * 4 + b], 0) << "pixel " << c << "," << r;
    }
  }
  EXPECT_GT(transparentNearest, 20);
}

TEST(Rotation, PositiveAngleTurnsClockwiseOnScreen) {
  // A hand from the centre up to 12 o'clock ends pointing to 3 o'clock at 90 degrees.
  const int size = 21;
  const imaging::RotationCentre centre = imaging::CentreOf(size, size);
  Buffer source(imaging::PixelBufferSize(size, size), 0);
  // With the centre at 11 the hand fills rows 2 to 8. At 90 degrees the source row is 11 - X with
  // X = c + 1 - 11, so the hand lands in columns 13 to 19.
  for (int r = 2; r < centre.y - 2; ++r)
    for (int b = 0; b < 4; ++b) source[(r * size + centre.x - 1) * 4 + b] = 255;
  const Buffer out = Rotate(source, size, size, 90, false);
  int opaque = 0;
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) {
      if (out[(r * size + c) * 4 + 3] == 0) continue;
      ++opaque;
      EXPECT_GT(c, centre.x) << "pixel " << c << "," << r;
      // Near the centre row: the exact mapping may truncate a coordinate one pixel further.
      EXPECT_LE(std::abs(r - centre.y), 2) << "pixel " << c << "," << r;
    }
  }
  // An empty result would pass the loop above without a single check.
  EXPECT_GT(opaque, 0);
}

TEST(ThreePointSample, Table) {
  // 3 x 2 buffer; every byte of a pixel holds the same value.
  const std::uint8_t values[2][3] = {{100, 200, 40}, {50, 250, 10}};
  Buffer pixels(imaging::PixelBufferSize(3, 2));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      for (int b = 0; b < 4; ++b) pixels[(r * 3 + c) * 4 + b] = values[r][c];
  struct Case {
    double x, y;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {0.0, 0.0, 100},
      {0.25, 0.5, 100},   // 0.5 * (1.25 * 100 + 0.25 * 200 + 0.5 * 50) = 100
      {0.5, 0.5, 112},    // 0.5 * (100 + 100 + 25) = 112.5, truncated
      {0.9, 0.9, 122},    // 0.5 * (0.2 * 100 + 0.9 * 200 + 0.9 * 50); the diagonal 250 is not used
      {1.0, 0.0, 200},
      {2.5, 0.0, 40},     // right neighbour held at the last column
      {1.0, 1.5, 250},    // lower neighbour held at the last row
      {-0.5, 1.7, 50},    // left of the buffer: the edge pixel, no blending
      {1.7, -0.2, 200},   // above: column truncated, row 0
  };
  for (const Case& c : cases) {
    // The four bytes come back packed in one integer, the first in the low bits and alpha on top,
    // so the two checks look at both ends.
    const std::uint32_t sample = imaging::ThreePointSample(pixels.data(), 3, 2, c.x, c.y);
    EXPECT_EQ(sample & 0xFFu, c.expected) << "at " << c.x << "," << c.y;
    EXPECT_EQ(sample >> 24, c.expected) << "alpha at " << c.x << "," << c.y;
  }
}

}  // namespace
