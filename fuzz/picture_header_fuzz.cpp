// Feeds arbitrary bytes to the header readers (picture size, JPEG segments, the EXIF
// orientation block): they must answer without reading outside the bytes or looping.
#include <cstddef>
#include <cstdint>

#include "imaging/core/jpeg_header.h"
#include "imaging/core/picture_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  imaging::PictureHeader picture;
  imaging::ReadPictureHeader(data, size, &picture);
  imaging::JpegHeader jpeg;
  imaging::ReadJpegHeader(data, size, &jpeg);
  const int orientation = imaging::ReadExifOrientation(data, size);
  if (orientation < 1 || orientation > 8) __builtin_trap();
  return 0;
}
