// Decodes PNG pictures into the program's pixel format: 32 bits per pixel in the byte order
// blue, green, red, alpha, rows top down, not premultiplied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "imaging/core/picture_header.h"

namespace imaging {

class PngReader {
 public:
  // Limits for hostile files: larger pictures and chunks fail before any memory is taken.
  static constexpr int kMaxSide = 16384;
  static constexpr std::size_t kMaxChunkBytes = 8u << 20;
  // Decoded pixels: the budget of every picture from outside (a 16384 x 16384 one is refused).
  static constexpr std::size_t kMaxPixels = kMaxPicturePixels;
  // Files are read whole before decoding.
  static constexpr long kMaxFileBytes = 256L << 20;

  PngReader() = default;
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // Reads only the signature and the header of a PNG file: its size, without decoding.
  static bool ReadFileSize(const std::string& path, int* width, int* height);

  // Each read first drops the previous picture; on failure the reader is left empty.
  bool ReadFile(const std::string& path);
  // PNG data in memory; a read past its end is a decoding error.
  bool ReadMemory(const void* data, std::size_t size);
  // A PNG stored as a resource of the program's own module (Windows only). A missing resource
  // is a failure.
  bool ReadResource(std::uint16_t id, const char* type);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Owned by the reader; callers may premultiply in place.
  unsigned char* Pixels() const { return pixels_.get(); }

 private:
  bool Decode(const unsigned char* data, std::size_t size);

  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<unsigned char[]> pixels_;
};

}  // namespace imaging
