#include "imaging/core/jpeg_header.h"

#include <cstring>

namespace imaging {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

std::uint16_t Read16(const std::uint8_t* p, bool bigEndian) {
  return bigEndian ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

std::uint32_t Read32(const std::uint8_t* p, bool bigEndian) {
  return bigEndian ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]
                   : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Start-of-frame markers: C0-CF except DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameMarker(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and RST0-7 (SOI and EOI are handled apart).
bool StandsAlone(std::uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

}  // namespace

int ReadExifOrientation(const std::uint8_t* tiff, std::size_t size) {
  if (!tiff || size < 8) return 1;
  bool bigEndian;
  if (tiff[0] == 'M' && tiff[1] == 'M')
    bigEndian = true;
  else if (tiff[0] == 'I' && tiff[1] == 'I')
    bigEndian = false;
  else
    return 1;
  if (Read16(tiff + 2, bigEndian) != 42) return 1;
  // Only the first directory is read (the tag lives there), so a chain of directories that
  // loops back on itself is never followed.
  const std::uint32_t directory = Read32(tiff + 4, bigEndian);
  if (directory < 8 || directory > size - 2) return 1;
  const std::size_t count = Read16(tiff + directory, bigEndian);
  const std::size_t first = std::size_t{directory} + 2;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = first + i * 12;
    if (at > size || size - at < 12) return 1;  // the directory is cut short
    const std::uint8_t* entry = tiff + at;
    if (Read16(entry, bigEndian) != kOrientationTag) continue;
    if (Read16(entry + 2, bigEndian) != kShortType || Read32(entry + 4, bigEndian) != 1) return 1;
    // A single SHORT sits in the first two bytes of the value field, in the block's byte order.
    const int value = Read16(entry + 8, bigEndian);
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

JpegHeaderResult ReadJpegHeader(const std::uint8_t* data, std::size_t size, JpegHeader* header) {
  if (!data || size < 2) return data && size == 1 && data[0] == 0xFF ? JpegHeaderResult::Truncated : JpegHeaderResult::NotJpeg;
  if (data[0] != 0xFF || data[1] != 0xD8) return JpegHeaderResult::NotJpeg;
  JpegHeader found;
  bool orientationSeen = false;
  std::size_t at = 2;
  for (;;) {
    // A marker: one or more 0xFF fill bytes, then the code.
    if (at >= size) return JpegHeaderResult::Truncated;
    if (data[at] != 0xFF) return JpegHeaderResult::Broken;
    while (at < size && data[at] == 0xFF) ++at;
    if (at >= size) return JpegHeaderResult::Truncated;
    const std::uint8_t marker = data[at++];
    if (marker == 0x00 || marker == 0xD8 || marker == 0xD9) return JpegHeaderResult::Broken;
    if (StandsAlone(marker)) continue;
    if (size - at < 2) return JpegHeaderResult::Truncated;
    const std::size_t length = static_cast<std::size_t>(data[at] << 8 | data[at + 1]);
    if (length < 2) return JpegHeaderResult::Broken;
    if (marker == 0xDA) return JpegHeaderResult::Broken;  // picture data before the frame header
    if (size - at < length) return JpegHeaderResult::Truncated;
    const std::uint8_t* body = data + at + 2;
    const std::size_t bodySize = length - 2;
    if (marker == 0xE1 && !orientationSeen && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0) {
      // The first EXIF block counts; later APP1 segments (XMP and the like) do not.
      found.orientation = ReadExifOrientation(body + 6, bodySize - 6);
      orientationSeen = true;
    } else if (IsFrameMarker(marker)) {
      if (bodySize < 6) return JpegHeaderResult::Broken;
      found.height = body[1] << 8 | body[2];
      found.width = body[3] << 8 | body[4];
      found.components = body[5];
      found.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
      // A height of 0 would be given later (DNL): no picture this program shows does that.
      if (found.width == 0 || found.height == 0 || found.components == 0) return JpegHeaderResult::Broken;
      if (header) *header = found;
      return JpegHeaderResult::Ok;
    }
    at += length;
  }
}

}  // namespace imaging
