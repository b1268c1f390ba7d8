/*
 * Moves a decoded picture into a DibImage once the loader reports Ok, and answers two questions
 * about a path without needing an image.
 */
#include "imaging/load_image.h"

#include <utility>

#include "framework/handles.h"
#include "imaging/picture_loader.h"

namespace imaging {

bool LoadImageFile(const std::string& path, DibImage& target, int boxWidth, int boxHeight) {
  LoadedPicture picture;
  if (LoadPictureFile(path, boxWidth, boxHeight, &picture) != PictureResult::Ok) return false;
  target.Adopt(std::move(picture.bitmap), picture.bits, picture.width, picture.height);
  return true;
}

bool IsLoadableImage(const std::string& path) { return CheckPictureFile(path) == PictureResult::Ok; }

bool FileExists(const std::string& path) {
  // The sharing flags let this succeed while another program has the file open, if that program
  // permits reading. A directory fails to open this way.
  fw::Handle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

}  // namespace imaging
