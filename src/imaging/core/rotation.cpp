#include "imaging/core/rotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/core/pixel_format.h"

namespace imaging {
namespace {

constexpr double kPi = 3.14159265358979323846;

inline std::uint32_t LoadPixel(const std::uint8_t* pixels, int width, int column, int row) {
  std::uint32_t value;
  std::memcpy(&value, pixels + (static_cast<std::size_t>(row) * width + column) * kBytesPerPixel, sizeof value);
  return value;
}

inline void StorePixel(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }

// trunc(0.5 * ((2 - fx - fy) * p00 + fx * p10 + fy * p01)) per byte, in this order of operations.
inline std::uint32_t Blend(std::uint32_t p00, std::uint32_t p10, std::uint32_t p01, double fx, double fy) {
  const double w00 = 2.0 - fx - fy;
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double value = 0.5 * (w00 * static_cast<double>((p00 >> shift) & 0xFFu) +
                                fx * static_cast<double>((p10 >> shift) & 0xFFu) +
                                fy * static_cast<double>((p01 >> shift) & 0xFFu));
    result |= static_cast<std::uint32_t>(static_cast<int>(value)) << shift;
  }
  return result;
}

// The sample for positions the rotation produces: x > -1 and y > -1 and below the last
// column and row, so only the clamps the filter itself names are needed.
inline std::uint32_t SampleInside(const std::uint8_t* pixels, int width, int height, double x, double y) {
  if (x < 0.0 || y < 0.0) {
    const int column = std::max(static_cast<int>(x), 0);
    const int row = std::max(static_cast<int>(y), 0);
    return LoadPixel(pixels, width, column, row);
  }
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const double fx = x - x0;
  const double fy = y - y0;
  const int x1 = std::min(x0 + 1, width - 1);
  const int y1 = std::min(y0 + 1, height - 1);
  return Blend(LoadPixel(pixels, width, x0, y0), LoadPixel(pixels, width, x1, y0), LoadPixel(pixels, width, x0, y1),
               fx, fy);
}

}  // namespace

double AngleToRadians(int degrees) {
  int normal = degrees % 360;
  if (normal < 0) normal += 360;
  return normal * kPi / 180.0;
}

RotationCentre CentreOf(int width, int height) { return RotationCentre{width / 2 + width % 2, height / 2 + height % 2}; }

std::uint32_t ThreePointSample(const std::uint8_t* pixels, int width, int height, double x, double y) {
  if (!pixels || width <= 0 || height <= 0) return 0;
  // Positions right of or below the buffer are not part of the filter; they are held at the
  // last column and row so that no caller can read outside.
  const double maxX = width - 1;
  const double maxY = height - 1;
  if (!(x <= maxX)) x = maxX;
  if (!(y <= maxY)) y = maxY;
  return SampleInside(pixels, width, height, x, y);
}

void RotatePixels(const std::uint8_t* source, int width, int height, double radians, bool interpolate,
                  std::uint32_t fillPixel, std::uint8_t* destination) {
  if (!source || !destination || width <= 0 || height <= 0) return;
  if (radians == 0.0) {
    std::memcpy(destination, source, PixelBufferSize(width, height));
    return;
  }
  const RotationCentre centre = CentreOf(width, height);
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);

  // u = X cos + Y sin and v = Y cos - X sin, with each product rounded on its own exactly as in
  // the direct formula: the column products are the same for every row, so they are made once.
  std::vector<double> columnCos(width);
  std::vector<double> columnSin(width);
  for (int c = 0; c < width; ++c) {
    const double x = c + 1 - centre.x;
    columnCos[c] = x * cosine;
    columnSin[c] = x * sine;
  }
  // iu + cx must lie in [0, width - 1) and iv + cy in [0, height - 1): the last column and row
  // are never sources. Unsigned comparison tests both ends at once.
  const unsigned usableColumns = static_cast<unsigned>(width - 1);
  const unsigned usableRows = static_cast<unsigned>(height - 1);
  const double cx = centre.x;
  const double cy = centre.y;

  for (int r = 0; r < height; ++r) {
    const double y = r - centre.y;
    const double rowSin = y * sine;
    const double rowCos = y * cosine;
    std::uint8_t* out = destination + static_cast<std::size_t>(r) * width * kBytesPerPixel;
    for (int c = 0; c < width; ++c, out += kBytesPerPixel) {
      const double u = columnCos[c] + rowSin;
      const double v = rowCos - columnSin[c];
      const unsigned column = static_cast<unsigned>(static_cast<int>(u) + centre.x);
      const unsigned row = static_cast<unsigned>(static_cast<int>(v) + centre.y);
      std::uint32_t pixel = fillPixel;
      if (column < usableColumns && row < usableRows) {
        const std::uint32_t nearest = LoadPixel(source, width, static_cast<int>(column), static_cast<int>(row));
        if (!interpolate) {
          pixel = nearest;
        } else if ((nearest >> 24) != 0) {
          pixel = SampleInside(source, width, height, cx + u, cy + v);
        }
      }
      StorePixel(out, pixel);
    }
  }
}

}  // namespace imaging
