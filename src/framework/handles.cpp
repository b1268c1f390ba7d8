/*
 * Builds the header for 32-bit top-down bitmaps and creates DIB sections from it.
 */
#include "framework/handles.h"

namespace fw {

BITMAPINFO TopDownHeader32(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

HBITMAP CreateDib32(int width, int height, void** bits, HDC dc) {
  BITMAPINFO info = TopDownHeader32(width, height);
  void* dummy = nullptr;
  // A caller that passes no `bits` still needs somewhere for the pixel address to go, hence
  // `dummy`.
  return ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits ? bits : &dummy, nullptr, 0);
}

}  // namespace fw
