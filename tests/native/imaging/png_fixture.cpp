/*
 * Encodes a picture to PNG in memory with libpng, and writes byte vectors to disk. EncodePng owns
 * the libpng structures, the row pointers and the output, while Encode makes the calls that may
 * fail and turns libpng's jump into a plain false. Encoded bytes arrive through Append, which
 * finds the output vector behind libpng's I/O pointer.
 */
#include "png_fixture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace testsupport {
namespace {

void PNGCBAPI Append(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Memory needs no flushing, but with a null here libpng would use its default, which treats the
// I/O pointer as a FILE.
void PNGCBAPI Flush(png_structp) {}

// No object with a destructor lives in this frame (libpng may jump back into it).
bool Encode(png_structp png, png_infop info, const PngPicture& picture, png_bytepp rows) {
  // Has to come before the first call that can fail. It gives 0 at first; on an error libpng jumps
  // back here with another value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) {
    // 256 is the most a PNG palette can hold, so `palette` may have at most 768 bytes.
    png_color entries[256];
    const int count = static_cast<int>(picture.palette.size() / 3);
    for (int i = 0; i < count; ++i) {
      entries[i] = png_color{picture.palette[3 * i], picture.palette[3 * i + 1], picture.palette[3 * i + 2]};
    }
    png_set_PLTE(png, info, entries, count);
  }
  if (!picture.trns.empty()) {
    if (picture.colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, picture.trns.data(), static_cast<int>(picture.trns.size()), nullptr);
    } else {
      // Key samples are two bytes each, high byte first: 0, 9, 0, 8, 0, 7 gives red 9, green 8,
      // blue 7.
      png_color_16 key{};
      auto sample = [&](std::size_t i) {
        return static_cast<png_uint_16>(picture.trns[2 * i] << 8 | picture.trns[2 * i + 1]);
      };
      if (picture.colourType == PNG_COLOR_TYPE_GRAY) {
        key.gray = sample(0);
      } else {
        key.red = sample(0);
        key.green = sample(1);
        key.blue = sample(2);
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  // Writes the palette and transparency ahead of the image data, so both must be set by now.
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngPicture& picture) {
  std::vector<std::uint8_t> out;
  // The row length comes from the data, which spares working it out from depth and colour type.
  // `rows` must therefore hold exactly `height` equal rows, and the height must not be 0.
  const std::size_t rowBytes = picture.rows.size() / static_cast<std::size_t>(picture.height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < picture.height; ++y) {
    rows.push_back(const_cast<png_bytep>(picture.rows.data()) + y * rowBytes);
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Covers both failures, since `info` is also null when `png` could not be created.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  png_set_write_fn(png, &out, Append, Flush);
  const bool ok = Encode(png, info, picture, rows.data());
  png_destroy_write_struct(&png, &info);
  // Part of the file may have been appended before the error; clearing it lets an empty result
  // mean failure.
  if (!ok) out.clear();
  return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The close comes first in the expression so that it happens even after a short write. Its
  // result counts too, because buffered bytes may fail only then.
  return std::fclose(file) == 0 && ok;
}

}  // namespace testsupport
