// What a JPEG file says about itself before its picture data: the frame size (from the SOFn
// segment) and the camera's orientation tag (EXIF, in an APP1 segment). Outside input: every
// length and offset is checked against the bytes there are.
#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

enum class JpegHeaderResult {
  Ok,
  NotJpeg,    // no SOI marker at the start
  Truncated,  // the bytes end before the frame header: read more of the file
  Broken,     // a segment that cannot be, or picture data before any frame header
};

struct JpegHeader {
  int width = 0;   // as stored, before turning upright
  int height = 0;
  int components = 0;
  int orientation = 1;  // 1-8; 1 when there is no usable tag
  bool progressive = false;
};

// Reads the segments from the start of `data` up to the frame header.
JpegHeaderResult ReadJpegHeader(const std::uint8_t* data, std::size_t size, JpegHeader* header);

// The orientation tag (0x0112) in the first directory of a TIFF block, as an EXIF APP1 segment
// holds it after "Exif\0\0": big-endian ("MM") or little-endian ("II"). 1 when the tag is
// missing, not a single SHORT, outside 1-8, or anything points outside the block.
int ReadExifOrientation(const std::uint8_t* tiff, std::size_t size);

}  // namespace imaging
