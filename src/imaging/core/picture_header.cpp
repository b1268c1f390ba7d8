/*
 * Recognises a picture by its leading bytes and reads its size without decoding. ReadPictureHeader
 * tries PNG, JPEG, GIF and BMP in turn, and a branch checks the length before it reads further,
 * answering Truncated when bytes are lacking. Sizes from the branches pass through Found, which
 * refuses impossible ones and fills the header. The pixel budget is not applied here: a caller
 * asks WithinPixelBudget separately.
 */
#include "imaging/core/picture_header.h"

#include <cstring>

#include "imaging/core/jpeg_header.h"
#include "imaging/core/orientation.h"

namespace imaging {

namespace {

// The bytes are widened first because a byte of 128 or more shifted left by 24 would not fit a
// signed int.
std::uint32_t Big32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint32_t Little32(const std::uint8_t* p) {
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}
int Little16(const std::uint8_t* p) { return p[1] << 8 | p[0]; }

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t length) {
  return size >= length && std::memcmp(data, magic, length) == 0;
}

// Takes 64-bit sizes so that an unsigned PNG side or a negated BMP height arrives unwrapped and
// can be refused. `header` may be null, and it stays untouched unless the result is Ok.
HeaderResult Found(PictureFormat format, long long width, long long height, PictureHeader* header) {
  if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return HeaderResult::NotPicture;
  if (header) {
    header->format = format;
    header->width = static_cast<int>(width);
    header->height = static_cast<int>(height);
    header->orientation = 1;
  }
  return HeaderResult::Ok;
}

}  // namespace

bool WithinPixelBudget(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) <= kMaxPicturePixels;
}

HeaderResult ReadPictureHeader(const std::uint8_t* data, std::size_t size, PictureHeader* header) {
  if (!data) return HeaderResult::NotPicture;
  // PNG: signature, then the header chunk, which must come first.
  static const char kPng[] = "\x89PNG\r\n\x1A\n";
  // A short input that matches so far asks for more bytes; an empty one matches too, as zero bytes
  // are compared.
  if (size < 8 && std::memcmp(data, kPng, size) == 0) return HeaderResult::Truncated;
  if (StartsWith(data, size, kPng, 8)) {
    // 8 signature bytes, 4 of chunk length, 4 of chunk type and two 4-byte sides make 24.
    if (size < 24) return HeaderResult::Truncated;
    if (Big32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return HeaderResult::NotPicture;
    return Found(PictureFormat::Png, Big32(data + 16), Big32(data + 20), header);
  }
  if (size >= 1 && data[0] == 0xFF) {
    JpegHeader jpeg;
    switch (ReadJpegHeader(data, size, &jpeg)) {
      case JpegHeaderResult::Ok: break;
      case JpegHeaderResult::Truncated: return HeaderResult::Truncated;
      default: return HeaderResult::NotPicture;
    }
    int w = 0, h = 0;
    // A stored 4000 x 3000 picture with orientation 6 is reported as 3000 x 4000.
    UprightSize(jpeg.orientation, jpeg.width, jpeg.height, &w, &h);
    const HeaderResult result = Found(PictureFormat::Jpeg, w, h, header);
    // Must follow Found, which sets the orientation to 1.
    if (result == HeaderResult::Ok && header) header->orientation = jpeg.orientation;
    return result;
  }
  // GIF: the logical screen's size follows the six signature bytes.
  if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) {
    if (size < 10) return HeaderResult::Truncated;
    return Found(PictureFormat::Gif, Little16(data + 6), Little16(data + 8), header);
  }
  // BMP: the file header, then the info header whose first field is its own length; the old
  // 12-byte form has 16-bit sizes, the others 32-bit ones with a negative height for top-down.
  if (StartsWith(data, size, "BM", 2)) {
    if (size < 18) return HeaderResult::Truncated;
    const std::uint32_t infoSize = Little32(data + 14);
    if (infoSize == 12) {
      if (size < 22) return HeaderResult::Truncated;
      return Found(PictureFormat::Bmp, Little16(data + 18), Little16(data + 20), header);
    }
    if (infoSize < 40) return HeaderResult::NotPicture;
    if (size < 26) return HeaderResult::Truncated;
    // Read as signed, so a width with the top bit set turns negative and Found refuses it.
    const long long width = static_cast<std::int32_t>(Little32(data + 18));
    long long height = static_cast<std::int32_t>(Little32(data + 22));
    // In 64 bits even -2147483648 can be negated; the result is one past the int range, so Found
    // refuses it.
    if (height < 0) height = -height;
    return Found(PictureFormat::Bmp, width, height, header);
  }
  return HeaderResult::NotPicture;
}

}  // namespace imaging
