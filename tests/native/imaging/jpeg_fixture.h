// Writes JPEG pictures with libjpeg, with the EXIF orientation block a camera writes, for the
// native and the Wine tests (header only: the Wine suite includes it too).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace testsupport {

// "Exif\0\0" and a TIFF block whose first directory holds the orientation tag (and a second,
// unrelated tag before it, so that the reader has to walk the directory).
inline std::vector<std::uint8_t> ExifBlock(int orientation, bool bigEndian) {
  std::vector<std::uint8_t> b = {'E', 'x', 'i', 'f', 0, 0};
  auto put16 = [&](unsigned v) {
    if (bigEndian) {
      b.push_back(static_cast<std::uint8_t>(v >> 8));
      b.push_back(static_cast<std::uint8_t>(v));
    } else {
      b.push_back(static_cast<std::uint8_t>(v));
      b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
  };
  auto put32 = [&](std::uint32_t v) {
    if (bigEndian) {
      put16(v >> 16);
      put16(v & 0xFFFF);
    } else {
      put16(v & 0xFFFF);
      put16(v >> 16);
    }
  };
  b.push_back(bigEndian ? 'M' : 'I');
  b.push_back(bigEndian ? 'M' : 'I');
  put16(42);
  put32(8);
  put16(2);
  put16(0x010F);  // Make, ASCII, 4 bytes in place
  put16(2);
  put32(4);
  b.insert(b.end(), {'C', 'a', 'm', 0});
  put16(0x0112);
  put16(3);
  put32(1);
  put16(static_cast<unsigned>(orientation));
  put16(0);
  put32(0);
  return b;
}

struct JpegPicture {
  int width = 1;
  int height = 1;
  std::vector<std::uint8_t> rgb;  // r, g, b per pixel, top row first; grey: one byte per pixel
  bool grey = false;
  bool progressive = false;
  int quality = 92;
  int orientation = 0;  // 0: no EXIF block
  bool bigEndian = true;
};

// Rows made one at a time by `row(y, rgb)` (3 x width bytes): large pictures without their
// whole pixel buffer.
template <class RowMaker>
std::vector<std::uint8_t> EncodeJpegRows(int width, int height, int quality, RowMaker row) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    row(static_cast<int>(info.next_scanline), rgb.data());
    JSAMPROW p = rgb.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(out, out + outSize);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

// The file with its frame header rewritten to claim another size (its data stay as they are).
inline std::vector<std::uint8_t> ClaimingSize(std::vector<std::uint8_t> file, int width, int height) {
  for (std::size_t i = 2; i + 9 < file.size(); ++i) {
    if (file[i] == 0xFF && (file[i + 1] == 0xC0 || file[i + 1] == 0xC2)) {
      file[i + 5] = static_cast<std::uint8_t>(height >> 8);
      file[i + 6] = static_cast<std::uint8_t>(height);
      file[i + 7] = static_cast<std::uint8_t>(width >> 8);
      file[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return file;
}

inline std::vector<std::uint8_t> EncodeJpeg(const JpegPicture& picture) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&info, &out, &outSize);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = picture.grey ? 1 : 3;
  info.in_color_space = picture.grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, picture.quality, TRUE);
  if (picture.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  if (picture.orientation) {
    const std::vector<std::uint8_t> exif = ExifBlock(picture.orientation, picture.bigEndian);
    jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  const int components = picture.grey ? 1 : 3;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.rgb.data() +
                                        static_cast<std::size_t>(info.next_scanline) * picture.width * components);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(out, out + outSize);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

// A stored picture whose upright form (after turning by `orientation`) has its top rows red,
// its top-left corner green and the rest blue: where the upright top and top-left lie in the
// stored picture follows from the tag's meaning (1 top/left ... 8 left/bottom).
inline JpegPicture MarkedPicture(int uprightWidth, int uprightHeight, int orientation, int band) {
  const bool swap = orientation >= 5;
  JpegPicture p;
  p.width = swap ? uprightHeight : uprightWidth;
  p.height = swap ? uprightWidth : uprightHeight;
  p.orientation = orientation;
  p.rgb.assign(static_cast<std::size_t>(p.width) * p.height * 3, 0);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      // Upright coordinates (ux, uy) of stored pixel (x, y), from the tag's table: which stored
      // edge is the upright top, which the upright left.
      int ux = 0, uy = 0;
      const int w = p.width, h = p.height;
      switch (orientation) {
        case 1: ux = x; uy = y; break;
        case 2: ux = w - 1 - x; uy = y; break;
        case 3: ux = w - 1 - x; uy = h - 1 - y; break;
        case 4: ux = x; uy = h - 1 - y; break;
        case 5: ux = y; uy = x; break;
        case 6: ux = h - 1 - y; uy = x; break;
        case 7: ux = h - 1 - y; uy = w - 1 - x; break;
        case 8: ux = y; uy = w - 1 - x; break;
      }
      std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
      if (uy < band && ux < band) {
        px[1] = 255;  // green corner
      } else if (uy < band) {
        px[0] = 255;  // red top
      } else {
        px[2] = 255;  // blue
      }
    }
  }
  return p;
}

}  // namespace testsupport
