// Rotation of a pixel buffer about its centre, as the clock hands need it: the result has the
// source's size, corners turned out of the rectangle are cut off, and a positive angle turns the
// picture clockwise on screen.
#pragma once
#include <cstdint>
#include <vector>

namespace imaging {

// The angle brought into 0-359 (values of 360 and more taken modulo 360, negative ones raised by
// the needed multiple of 360), times pi / 180.
double AngleToRadians(int degrees);

// The centre of rotation: the integer halves of the size, rounded up.
struct RotationCentre {
  int x;
  int y;
};
RotationCentre CentreOf(int width, int height);

// The three-point filter at (x, y) over a width x height buffer, as a packed pixel (blue in the
// low byte). Left of or above the buffer it takes the nearest edge pixel; otherwise it weighs the
// pixel at the truncated position and its right and lower neighbours, never the diagonal one.
std::uint32_t ThreePointSample(const std::uint8_t* pixels, int width, int height, double x, double y);

// Writes the rotation of `source` (width x height) by `radians` into `destination` (same size,
// must not overlap). Pixels that no usable source pixel covers get `fillPixel` (packed as by
// PixelFromColour). An angle of exactly 0 copies the source. The last source column and row are
// never sampled, so a 1-pixel-wide or -high source rotates into fill only.
void RotatePixels(const std::uint8_t* source, int width, int height, double radians, bool interpolate,
                  std::uint32_t fillPixel, std::uint8_t* destination);

// The per-column and per-row terms of a rotation. Kept by a caller that rotates often (a clock
// hand every second): a rotation of a size seen before then allocates nothing.
struct RotationTables {
  std::vector<double> columnCos;
  std::vector<double> columnSin;
  std::vector<double> rowSin;
  std::vector<double> rowCos;
};
void RotatePixels(const std::uint8_t* source, int width, int height, double radians, bool interpolate,
                  std::uint32_t fillPixel, std::uint8_t* destination, RotationTables& tables);

}  // namespace imaging
