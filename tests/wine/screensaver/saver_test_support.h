// Pictures, dropped files and a screen reader for the screensaver tests.
#pragma once
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "framework/win32.h"
#include "support/temp_files.h"
#include "support/pictures.h"

namespace savertest {

// A bottom-up 24-bit BMP file of one colour.
inline std::string SolidBmp(int width, int height, COLORREF colour) {
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + stride * height;
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::string out(reinterpret_cast<const char*>(&file), sizeof file);
  out.append(reinterpret_cast<const char*>(&info), sizeof info);
  std::string row(stride, '\0');
  for (int x = 0; x < width; ++x) {
    row[3 * x] = static_cast<char>(GetBValue(colour));
    row[3 * x + 1] = static_cast<char>(GetGValue(colour));
    row[3 * x + 2] = static_cast<char>(GetRValue(colour));
  }
  for (int y = 0; y < height; ++y) out += row;
  return out;
}

// The drop handle the shell gives a window for these files.
inline HDROP MakeDrop(const std::vector<std::string>& files) {
  std::string names;
  for (const std::string& f : files) names += f + '\0';
  names += '\0';
  HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
  ::GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// The colour on the screen at (x, y), read through the screen device context.
inline COLORREF ScreenColour(int x, int y) {
  fw::WindowDC screen(nullptr);
  fw::MemoryDC memory(screen.Get());
  fw::Bitmap bitmap(::CreateCompatibleBitmap(screen.Get(), 1, 1));
  fw::SelectGuard select(memory.Get(), bitmap.Get());
  ::BitBlt(memory.Get(), 0, 0, 1, 1, screen.Get(), x, y, SRCCOPY);
  return ::GetPixel(memory.Get(), 0, 0);
}

// A colour with every channel within 40 of `expected`.
inline bool Near(COLORREF c, COLORREF expected) {
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  return d(GetRValue(c), GetRValue(expected)) < 40 && d(GetGValue(c), GetGValue(expected)) < 40 &&
         d(GetBValue(c), GetBValue(expected)) < 40;
}

}  // namespace savertest
