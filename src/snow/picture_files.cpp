/*
 * Supplies the one PictureFiles that reads from disk, built at the first call and living until
 * exit.
 */
#include "snow/picture_files.h"

#include "imaging/png_reader.h"

namespace snow {

namespace {

class RealFiles final : public PictureFiles {
 public:
  bool Read(imaging::PngReader& reader, const std::string& path) override { return reader.ReadFile(path); }
};

}  // namespace

PictureFiles& RealPictureFiles() {
  static RealFiles files;
  return files;
}

}  // namespace snow
