// Decodes JPEG pictures (over libjpeg) into the program's pixel format, upright by the camera's
// orientation tag and scaled down while decoding (1/2, 1/4, 1/8) as far as the picture stays at
// least the size it is shown at. The size is read from the header first: a picture over the
// pixel budget is refused before any memory is spent on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "imaging/core/picture_header.h"

namespace imaging {

struct JpegHeader;

// The scale denominator (1, 2, 4 or 8) for an upright width x height picture shown contained in
// a box (0 x 0: at its own size): the largest one that keeps the decoded picture no smaller than
// it is drawn.
int JpegScaleFor(int width, int height, int boxWidth, int boxHeight);

class JpegReader {
 public:
  // Memory for the upright picture: width x height pixels, rows top down and exactly 4 x width
  // bytes apart; null refuses the picture.
  using Allocate = std::uint8_t* (*)(void* context, int width, int height);

  JpegReader() = default;
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // Decodes for a box (0 x 0: full size). Without `allocate` the pixels go into the reader's
  // own buffer (Pixels()). Alpha is 255. Each read first drops the previous picture.
  PictureResult ReadFile(const std::string& path, int boxWidth, int boxHeight, Allocate allocate = nullptr,
                         void* context = nullptr);
  PictureResult ReadMemory(const void* data, std::size_t size, int boxWidth, int boxHeight,
                           Allocate allocate = nullptr, void* context = nullptr);

  // The decoded, upright picture.
  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint8_t* Pixels() const { return pixels_.get(); }
  // The upright size before scaling, the scale denominator and the tag's orientation.
  int FullWidth() const { return fullWidth_; }
  int FullHeight() const { return fullHeight_; }
  int Scale() const { return scale_; }
  int Orientation() const { return orientation_; }

 private:
  void Reset();
  void Accept(const JpegHeader& header);
  PictureResult Decode(std::FILE* file, const void* data, std::size_t size, int boxWidth, int boxHeight,
                       Allocate allocate, void* context);

  int width_ = 0;
  int height_ = 0;
  int fullWidth_ = 0;
  int fullHeight_ = 0;
  int scale_ = 1;
  int orientation_ = 1;
  std::unique_ptr<std::uint8_t[]> pixels_;
};

}  // namespace imaging
