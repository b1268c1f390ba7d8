// Pixel sizes given at 96 dpi, scaled to another DPI: the arithmetic without the system calls
// (those are in framework/dpi.h beside), so that portable code can lay things out for a DPI.
#pragma once

namespace fw {

constexpr int kBaseDpi = 96;  // the DPI at which every pixel size in the program is given

// `pixels` at 96 dpi, scaled to `dpi` and rounded to the nearest pixel.
constexpr int ScaleForDpi(int pixels, int dpi) {
  return pixels >= 0 ? (pixels * dpi + kBaseDpi / 2) / kBaseDpi : -((-pixels * dpi + kBaseDpi / 2) / kBaseDpi);
}

}  // namespace fw
