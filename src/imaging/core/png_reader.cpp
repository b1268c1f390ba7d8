#include "imaging/core/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include "framework/core/file_handle.h"
#include "system/core/file_offsets.h"

namespace imaging {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// Deflate never packs more than about 1032 bytes into one, so the image data of a file cannot be
// larger than that multiple of its size: a short file claiming a large picture is refused before
// the pixel buffer is taken.
constexpr std::size_t kMaxDeflateRatio = 1032;
constexpr std::size_t kSizeSlack = 4096;

std::uint32_t BigEndian32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// libpng takes a chunk's buffer before reading its data and only warns about chunks over its
// size limit, so lengths are checked here first: every chunk must fit in the data it comes
// from, and no chunk but the streamed image data may pass the chunk limit.
bool ChunksAreSane(const unsigned char* data, std::size_t size) {
  std::size_t at = kSignatureBytes;
  while (at < size) {
    if (size - at < 12) return false;
    const std::uint32_t length = BigEndian32(data + at);
    const bool imageData = std::memcmp(data + at + 4, "IDAT", 4) == 0;
    if (length > size - at - 12) return false;
    if (!imageData && length > PngReader::kMaxChunkBytes) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + std::size_t{length};
  }
  return false;
}

struct MemorySource {
  const unsigned char* data;
  std::size_t size;
  std::size_t position;
};

void PNGCBAPI ReadFromMemory(png_structp png, png_bytep out, std::size_t length) {
  auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
  if (length > source->size - source->position) png_error(png, "read past the end of the data");
  std::memcpy(out, source->data + source->position, length);
  source->position += length;
}

// Quiet handlers: a broken picture is an ordinary failure, not something to print.
void PNGCBAPI OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PNGCBAPI OnWarning(png_structp, png_const_charp) {}

// Plain data only: it lives outside the frame that libpng jumps back into.
struct Decoded {
  std::size_t inputBytes;
  png_uint_32 width;
  png_uint_32 height;
  unsigned char* pixels;
};

// Turns one row from libpng's layout (at the start of `row`) into blue, green, red, alpha.
// Works from the right end because no source pixel is wider than its destination pixel.
void ConvertRow(unsigned char* row, png_uint_32 width, int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
      for (png_uint_32 i = width; i-- > 0;) {
        const unsigned char r = row[3 * i], g = row[3 * i + 1], b = row[3 * i + 2];
        row[4 * i] = b;
        row[4 * i + 1] = g;
        row[4 * i + 2] = r;
        row[4 * i + 3] = 255;
      }
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      for (png_uint_32 i = 0; i < width; ++i) {
        unsigned char* p = row + 4 * i;
        const unsigned char r = p[0];
        p[0] = p[2];
        p[2] = r;
      }
      break;
    case PNG_COLOR_TYPE_GRAY:
      for (png_uint_32 i = width; i-- > 0;) {
        const unsigned char g = row[i];
        row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = g;
        row[4 * i + 3] = 255;
      }
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      for (png_uint_32 i = width; i-- > 0;) {
        const unsigned char g = row[2 * i], a = row[2 * i + 1];
        row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = g;
        row[4 * i + 3] = a;
      }
      break;
  }
}

// Holds no object with a destructor, so that libpng's long jump back to here skips nothing.
// On failure `out->pixels` may hold a buffer that the caller frees.
bool DecodeImage(png_structp png, png_infop info, Decoded* out) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_user_limits(png, PngReader::kMaxSide, PngReader::kMaxSide);
  png_set_chunk_malloc_max(png, PngReader::kMaxChunkBytes);
  png_set_chunk_cache_max(png, 256);

  png_read_info(png, info);
  // The header decides: a picture over the budget is refused before its buffer is taken.
  if (std::size_t{png_get_image_width(png, info)} * png_get_image_height(png, info) > PngReader::kMaxPixels)
    return false;
  const std::size_t storedBytes =
      (png_get_rowbytes(png, info) + 1) * static_cast<std::size_t>(png_get_image_height(png, info));
  if (storedBytes / kMaxDeflateRatio > out->inputBytes + kSizeSlack) return false;
  png_set_expand(png);
  // Users' 16-bit pictures load at 8 bits per sample (rounded, not cut).
  png_set_scale_16(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) != 8) return false;
  std::size_t sourceBytes = 0;
  switch (colourType) {
    case PNG_COLOR_TYPE_RGB: sourceBytes = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: sourceBytes = 4; break;
    case PNG_COLOR_TYPE_GRAY: sourceBytes = 1; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: sourceBytes = 2; break;
    default: return false;
  }
  const std::size_t stride = std::size_t{width} * 4;
  if (width == 0 || height == 0 || png_get_rowbytes(png, info) != sourceBytes * width) return false;

  out->pixels = new (std::nothrow) unsigned char[stride * height];
  if (!out->pixels) return false;
  out->width = width;
  out->height = height;

  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, out->pixels + y * stride, nullptr);
  }
  for (png_uint_32 y = 0; y < height; ++y) ConvertRow(out->pixels + y * stride, width, colourType);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool PngReader::Decode(const unsigned char* data, std::size_t size) {
  if (size < kSignatureBytes || png_sig_cmp(data, 0, kSignatureBytes) != 0 || !ChunksAreSane(data, size)) {
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemorySource memory{data, size, 0};
  png_set_read_fn(png, &memory, ReadFromMemory);
  Decoded decoded{size, 0, 0, nullptr};
  const bool ok = DecodeImage(png, info, &decoded);
  png_destroy_read_struct(&png, &info, nullptr);
  std::unique_ptr<unsigned char[]> pixels(decoded.pixels);
  if (!ok) return false;
  pixels_ = std::move(pixels);
  width_ = static_cast<int>(decoded.width);
  height_ = static_cast<int>(decoded.height);
  return true;
}

bool PngReader::ReadFile(const std::string& path) {
  pixels_.reset();
  width_ = height_ = 0;
  fw::File file(path, "rb");
  if (!file) return false;
  unsigned char signature[kSignatureBytes];
  if (std::fread(signature, 1, kSignatureBytes, file.Get()) != kSignatureBytes ||
      png_sig_cmp(signature, 0, kSignatureBytes) != 0) {
    return false;
  }
  // Measured in 64 bits: past 4 GiB a 32-bit length would wrap into the allowed range.
  const std::int64_t size = sys::FileLength(file.Get());
  if (size <= 0 || size > PngReader::kMaxFileBytes || !sys::SeekTo(file.Get(), 0)) return false;
  std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[static_cast<std::size_t>(size)]);
  if (!bytes || std::fread(bytes.get(), 1, static_cast<std::size_t>(size), file.Get()) != static_cast<std::size_t>(size)) {
    return false;
  }
  file.Reset();
  return Decode(bytes.get(), static_cast<std::size_t>(size));
}

bool PngReader::ReadFileSize(const std::string& path, int* width, int* height) {
  // Signature, then the header chunk, which must come first: length 13, "IHDR", width, height.
  constexpr std::size_t kHeaderEnd = kSignatureBytes + 16;
  fw::File file(path, "rb");
  if (!file) return false;
  unsigned char head[kHeaderEnd];
  if (std::fread(head, 1, kHeaderEnd, file.Get()) != kHeaderEnd || png_sig_cmp(head, 0, kSignatureBytes) != 0 ||
      BigEndian32(head + 8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    return false;
  }
  const std::uint32_t w = BigEndian32(head + 16);
  const std::uint32_t h = BigEndian32(head + 20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  if (width) *width = static_cast<int>(w);
  if (height) *height = static_cast<int>(h);
  return true;
}

bool PngReader::ReadMemory(const void* data, std::size_t size) {
  pixels_.reset();
  width_ = height_ = 0;
  if (!data) return false;
  return Decode(static_cast<const unsigned char*>(data), size);
}

}  // namespace imaging
