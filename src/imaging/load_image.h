// The general picture loader: PNG through PngReader first (premultiplied), then the system
// decoder (not premultiplied; its pixels carry no transparency of their own).
#pragma once
#include <string>

#include "imaging/dib_image.h"

namespace imaging {

// On failure `target` keeps what it held.
bool LoadImageFile(const std::string& path, DibImage& target);
// PngReader or, failing that, PictureFile can read the file; nothing is kept.
bool IsLoadableImage(const std::string& path);
// The file can be opened for reading.
bool FileExists(const std::string& path);

}  // namespace imaging
