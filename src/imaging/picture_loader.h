// The one way a picture from outside (the user's, a package's, a downloaded one) is read: its
// size comes from the header first and is held to the pixel budget before anything is decoded;
// JPEGs are decoded by libjpeg, scaled down in the decoder to the size they are shown at and
// turned upright by the camera's orientation tag; PNGs go through PngReader; BMP and GIF through
// the system decoder. Other formats are not read: their size cannot be known before decoding.
//
// Found under Wine 8 (and why JPEGs are not left to the system): its imaging component decodes
// a JPEG whole as soon as the decoder is created (a 24-megapixel file costs its full 72 MB and
// about 370 ms before the size can be asked), offers no IWICBitmapSourceTransform (no scaled
// decoding, E_NOINTERFACE), its metadata query reader finds no orientation tag in a camera
// file (WINCODEC_ERR_PROPERTYNOTFOUND), and IWICBitmapFlipRotator fails its copy with E_NOTIMPL
// for quarter turns. IWICBitmapScaler works, but only after the whole decode.
#pragma once
#include <cstdint>
#include <string>

#include "framework/handles.h"
#include "imaging/core/picture_header.h"

namespace imaging {

struct LoadedPicture {
  fw::Bitmap bitmap;  // 32-bit top-down DIB section
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  PictureFormat format = PictureFormat::Unknown;
  // PNG: premultiplied, alpha is the picture's. Others have no transparency of their own:
  // JPEGs carry alpha 255, the system decoder's pictures alpha 0.
  bool premultiplied = false;
};

// Reads only the header (never decodes): Ok when the file is a PNG, JPEG, BMP or GIF whose
// upright size is within the pixel budget.
PictureResult CheckPictureFile(const std::string& path, PictureHeader* header = nullptr);

// Decodes for showing contained in a boxWidth x boxHeight box (0 x 0: at the natural size; a
// JPEG may come out smaller than natural, never smaller than it is shown). On failure `out`
// is left as it was.
PictureResult LoadPictureFile(const std::string& path, int boxWidth, int boxHeight, LoadedPicture* out);

}  // namespace imaging
