// Picture files made by the tests themselves.
#pragma once
#include <string>
#include <vector>

#include "framework/win32.h"

namespace testsupport {

// A bottom-up 24-bit BMP file of one row: the pixels given as (r, g, b) triples.
inline std::string BmpRow(const std::vector<unsigned char>& rgb) {
  const int width = static_cast<int>(rgb.size() / 3);
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + stride;
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = 1;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  std::string out(reinterpret_cast<const char*>(&file), sizeof file);
  out.append(reinterpret_cast<const char*>(&info), sizeof info);
  std::string row(stride, '\0');
  for (int i = 0; i < width; ++i) {
    row[3 * i] = static_cast<char>(rgb[3 * i + 2]);
    row[3 * i + 1] = static_cast<char>(rgb[3 * i + 1]);
    row[3 * i + 2] = static_cast<char>(rgb[3 * i]);
  }
  return out + row;
}

}  // namespace testsupport
