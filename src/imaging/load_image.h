// The general picture loader, over the one loading path (picture_loader.h): PNG premultiplied,
// JPEG upright by its orientation tag (alpha 255), BMP and GIF through the system decoder (not
// premultiplied; their pixels carry no transparency of their own).
#pragma once
#include <string>

#include "imaging/dib_image.h"

namespace imaging {

// At the picture's natural size. On failure `target` keeps what it held.
bool LoadImageFile(const std::string& path, DibImage& target);
// The header says it is a picture the loader reads and within the pixel budget; nothing is
// decoded.
bool IsLoadableImage(const std::string& path);
// The file can be opened for reading.
bool FileExists(const std::string& path);

}  // namespace imaging
