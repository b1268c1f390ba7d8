// Pictures in the formats the system decoder knows (BMP, JPEG, GIF, ...), through OleLoadPicture.
// PNG files are left to PngReader.
#pragma once
#include <string>

#include "framework/win32.h"

struct IPicture;

namespace imaging {

class PictureFile {
 public:
  PictureFile() = default;
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // Reads the whole file and lets the system decode it. An empty path or an unreadable, empty,
  // missing or too large (over 64 MB) file gives false; the previous picture is released
  // either way.
  bool Load(const std::string& path);
  // The natural size converted from HIMETRIC with the screen's logical pixels per inch; 0 x 0
  // without a picture.
  SIZE SizeInPixels() const;
  // Draws the whole picture upright into `rect`.
  void Render(HDC dc, const RECT& rect) const;

  bool IsLoaded() const { return picture_ != nullptr; }

 private:
  void Release();
  IPicture* picture_ = nullptr;
};

// (himetric x dpi + 1270) / 2540 in integers.
inline long HimetricToPixels(long himetric, int dpi) { return (himetric * dpi + 1270) / 2540; }

}  // namespace imaging
