// Writes small PNG pictures with libpng for the reader's tests, the benchmark and the fuzz corpus.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct PngPicture {
  int width = 1;
  int height = 1;
  int colourType = 0;  // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGB + alpha
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> rows;     // packed rows as the PNG holds them, top first
  std::vector<std::uint8_t> palette;  // r, g, b per entry
  std::vector<std::uint8_t> trns;     // palette alphas, or the colour key as 16-bit samples
};

// The encoded file; empty when libpng refused the picture.
std::vector<std::uint8_t> EncodePng(const PngPicture& picture);
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testsupport
