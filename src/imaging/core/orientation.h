// The eight orientations a camera's EXIF tag names (1-8) and turning pixel buffers upright by
// them. The tag says where the stored picture's first row and first column belong on screen:
//   1 top, left      2 top, right     3 bottom, right    4 bottom, left
//   5 left, top      6 right, top     7 right, bottom    8 left, bottom
// so 3 is a half turn, 6 a quarter turn clockwise, 8 one anticlockwise, 2 and 4 mirror, and 5
// and 7 mirror about a diagonal.
#pragma once
#include <cstdint>

namespace imaging {

// Anything outside 1-8 counts as 1: a broken tag shows the picture as stored.
int NormalOrientation(int orientation);

// Orientations 5-8 turn by a quarter: width and height change places.
bool SwapsSides(int orientation);

// The upright size of a stored width x height picture.
void UprightSize(int orientation, int width, int height, int* uprightWidth, int* uprightHeight);

// Copies stored row `y` (width pixels of a width x height picture, four bytes each) to where it
// belongs in the upright picture `upright` (UprightSize, rows 4 x its width apart).
void PlaceStoredRow(const std::uint8_t* row, int y, int width, int height, int orientation, std::uint8_t* upright);

// The whole stored picture turned upright into `upright`, which must not overlap `stored`.
void OrientPixels(const std::uint8_t* stored, int width, int height, int orientation, std::uint8_t* upright);

}  // namespace imaging
