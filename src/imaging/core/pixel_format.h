// The one in-memory picture format: 32-bit pixels stored blue, green, red, alpha; rows top
// down, each exactly 4 x width bytes long. Alpha 0 is transparent, 255 opaque.
#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

constexpr int kBytesPerPixel = 4;

// Byte offsets inside one pixel.
constexpr int kBlue = 0;
constexpr int kGreen = 1;
constexpr int kRed = 2;
constexpr int kAlpha = 3;

// Length in bytes of a width x height buffer; 0 for a negative size.
inline std::size_t PixelBufferSize(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel;
}

// A GDI colour value 0x00BBGGRR as the four bytes of one pixel (blue, green, red, alpha),
// packed little-endian so that it can be stored with one 32-bit write.
inline std::uint32_t PixelFromColour(std::uint32_t colour) {
  const std::uint32_t red = colour & 0xFFu;
  const std::uint32_t green = (colour >> 8) & 0xFFu;
  const std::uint32_t blue = (colour >> 16) & 0xFFu;
  const std::uint32_t alpha = (colour >> 24) & 0xFFu;
  return blue | (green << 8) | (red << 16) | (alpha << 24);
}

}  // namespace imaging
