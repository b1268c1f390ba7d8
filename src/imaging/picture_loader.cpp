/*
 * Loads a picture in two passes: the header is parsed from the first bytes and its size held to
 * the pixel budget, and only after that does the decoder chosen by the format open the file again.
 * The decoders fill a DIB section made by AllocateDib, then move its bitmap into the result
 * together with the pointer to the bits. The result is gathered in a local LoadedPicture, so the
 * caller's object changes only on success.
 */
#include "imaging/picture_loader.h"

#include <cstring>
#include <utility>
#include <vector>

#include "imaging/core/jpeg_reader.h"
#include "imaging/core/pixel_format.h"
#include "imaging/core/premultiply.h"
#include "imaging/picture_file.h"
#include "imaging/png_reader.h"

namespace imaging {

namespace {

// The header is looked for in the first bytes, more of them while it goes on (a JPEG's EXIF
// block and colour profile come before its frame header).
constexpr DWORD kFirstHeadBytes = 64 * 1024;
// Growing by four from 64 KB gives 256 KB, 1 MB, 4 MB and 16 MB, so the fifth read reaches this
// limit exactly.
constexpr DWORD kMaxHeadBytes = 16u << 20;

PictureResult ReadHeader(const std::string& path, PictureHeader* header) {
  if (path.empty()) return PictureResult::Unreadable;
  fw::Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return PictureResult::Unreadable;
  std::vector<std::uint8_t> head;
  for (DWORD want = kFirstHeadBytes;; want *= 4) {
    const std::size_t had = head.size();
    // Keeps the bytes already read and fetches only the rest, as the file position has moved on by
    // itself: the second round reads 262144 - 65536 = 196608 bytes.
    head.resize(want);
    DWORD read = 0;
    if (!::ReadFile(file.Get(), head.data() + had, static_cast<DWORD>(want - had), &read, nullptr))
      return PictureResult::Unreadable;
    head.resize(had + read);
    // A short read marks the end of the file. A file of exactly 64 KB shows it one round later,
    // with a read of 0 bytes.
    const bool atEnd = read < want - had;
    switch (ReadPictureHeader(head.data(), head.size(), header)) {
      case HeaderResult::Ok:
        return WithinPixelBudget(header->width, header->height) ? PictureResult::Ok : PictureResult::TooLarge;
      case HeaderResult::NotPicture: return PictureResult::Unreadable;
      case HeaderResult::Truncated:
        if (atEnd || want >= kMaxHeadBytes) return PictureResult::Unreadable;
        break;
    }
  }
}

// `bits` points into the memory of `bitmap` and is valid only while that bitmap lives, so the two
// are handed on together.
struct DibTarget {
  fw::Bitmap bitmap;
  std::uint8_t* bits = nullptr;
};

// libjpeg writes straight into the DIB section: no second copy of the pixels.
std::uint8_t* AllocateDib(void* context, int width, int height) {
  auto* target = static_cast<DibTarget*>(context);
  void* bits = nullptr;
  target->bitmap.Reset(fw::CreateDib32(width, height, &bits));
  target->bits = target->bitmap ? static_cast<std::uint8_t*>(bits) : nullptr;
  return target->bits;
}

PictureResult LoadJpeg(const std::string& path, int boxWidth, int boxHeight, LoadedPicture* out) {
  JpegReader reader;
  DibTarget target;
  // The sizes below come from the reader and not from the header, because the box may have made
  // the decoded picture smaller.
  const PictureResult result = reader.ReadFile(path, boxWidth, boxHeight, AllocateDib, &target);
  if (result != PictureResult::Ok) return result;
  out->bitmap = std::move(target.bitmap);
  out->bits = target.bits;
  out->width = reader.Width();
  out->height = reader.Height();
  out->premultiplied = false;
  return PictureResult::Ok;
}

PictureResult LoadPng(const std::string& path, LoadedPicture* out) {
  PngReader png;
  if (!png.ReadFile(path) || !png.Pixels()) return PictureResult::Unreadable;
  const int w = png.Width();
  const int h = png.Height();
  DibTarget target;
  if (!AllocateDib(&target, w, h)) return PictureResult::NoMemory;
  // Premultiplied in the reader's buffer first, so that finished pixels go over in one copy; rows
  // of a 32-bit DIB have no padding.
  PremultiplyPixels(png.Pixels(), w, h);
  std::memcpy(target.bits, png.Pixels(), PixelBufferSize(w, h));
  out->bitmap = std::move(target.bitmap);
  out->bits = target.bits;
  out->width = w;
  out->height = h;
  out->premultiplied = true;
  return PictureResult::Ok;
}

// BMP and GIF: the system decoder, rendered into a zero-filled section (alpha stays 0).
PictureResult LoadSystemPicture(const std::string& path, LoadedPicture* out) {
  PictureFile picture;
  if (!picture.Load(path)) return PictureResult::Unreadable;
  const SIZE size = picture.SizeInPixels();
  if (size.cx <= 0 || size.cy <= 0) return PictureResult::Unreadable;
  // Checked again because this size is converted from HIMETRIC and may differ from the header's:
  // at 96 dpi, 2540 units give (2540 * 96 + 1270) / 2540 = 96 pixels.
  if (!WithinPixelBudget(size.cx, size.cy)) return PictureResult::TooLarge;
  DibTarget target;
  if (!AllocateDib(&target, size.cx, size.cy)) return PictureResult::NoMemory;
  fw::MemoryDC memory(nullptr);
  if (!memory.Get()) return PictureResult::Unreadable;
  {
    // The inner block ends the selection before the bitmap is moved out. GDI may batch its
    // drawing, hence the flush before anyone reads the bits directly.
    fw::SelectGuard select(memory.Get(), target.bitmap.Get());
    picture.Render(memory.Get(), RECT{0, 0, size.cx, size.cy});
  }
  ::GdiFlush();
  out->bitmap = std::move(target.bitmap);
  out->bits = target.bits;
  out->width = size.cx;
  out->height = size.cy;
  out->premultiplied = false;
  return PictureResult::Ok;
}

}  // namespace

// The header is handed out whatever the result, so TooLarge still comes with the size that was
// refused.
PictureResult CheckPictureFile(const std::string& path, PictureHeader* header) {
  PictureHeader found;
  const PictureResult result = ReadHeader(path, &found);
  if (header) *header = found;
  return result;
}

PictureResult LoadPictureFile(const std::string& path, int boxWidth, int boxHeight, LoadedPicture* out) {
  PictureHeader header;
  const PictureResult checked = ReadHeader(path, &header);
  // With a null `out` the call stops after the header check and returns its result, even Ok,
  // without decoding.
  if (checked != PictureResult::Ok || !out) return checked;
  LoadedPicture loaded;
  PictureResult result = PictureResult::Unreadable;
  switch (header.format) {
    case PictureFormat::Jpeg: result = LoadJpeg(path, boxWidth, boxHeight, &loaded); break;
    case PictureFormat::Png: result = LoadPng(path, &loaded); break;
    case PictureFormat::Bmp:
    case PictureFormat::Gif: result = LoadSystemPicture(path, &loaded); break;
    case PictureFormat::Unknown: break;
  }
  if (result != PictureResult::Ok) return result;
  // The loaders leave the format unset; it is filled in here from the header.
  loaded.format = header.format;
  *out = std::move(loaded);
  return PictureResult::Ok;
}

}  // namespace imaging
