// The general picture loader, over the one loading path (picture_loader.h): PNG premultiplied,
// JPEG upright by its orientation tag (alpha 255), BMP and GIF through the system decoder (not
// premultiplied; their pixels carry no transparency of their own).
#pragma once
#include <string>

#include "imaging/dib_image.h"

namespace imaging {

// For showing contained in a boxWidth x boxHeight box (0 x 0: at the natural size; a JPEG may
// come out smaller than natural, never smaller than it would be shown in the box). On failure
// `target` keeps what it held.
bool LoadImageFile(const std::string& path, DibImage& target, int boxWidth = 0, int boxHeight = 0);
// The header says it is a picture the loader reads and within the pixel budget; nothing is
// decoded.
bool IsLoadableImage(const std::string& path);
// The file can be opened for reading.
bool FileExists(const std::string& path);

}  // namespace imaging
