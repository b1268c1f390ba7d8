// The size of a picture file read from its first bytes, before anything is decoded, and the
// pixel budget every picture from outside is held to.
#pragma once
#include <cstddef>
#include <cstdint>

namespace imaging {

// Decoded pixels (four bytes each) of one picture from outside: a 48-megapixel photo loads, a
// 60-megapixel one does not.
constexpr std::size_t kMaxPicturePixels = 50000000;

enum class PictureResult {
  Ok,
  Unreadable,  // missing, not a picture the program reads, or broken
  TooLarge,    // more pixels than the budget allows (by its header)
  NoMemory,    // the memory (or bitmap) for its pixels could not be had
};

enum class PictureFormat { Unknown, Png, Jpeg, Bmp, Gif };

struct PictureHeader {
  PictureFormat format = PictureFormat::Unknown;
  int width = 0;   // upright: a JPEG's orientation tag is applied
  int height = 0;
  int orientation = 1;
};

enum class HeaderResult {
  Ok,
  NotPicture,  // none of the formats above, or a header that cannot be
  Truncated,   // the header goes on past the bytes given: read more
};

HeaderResult ReadPictureHeader(const std::uint8_t* data, std::size_t size, PictureHeader* header);

// width x height stays within kMaxPicturePixels.
bool WithinPixelBudget(int width, int height);

}  // namespace imaging
