// Where the flakes' picture files are read: a role, so that a test can count the reads.
#pragma once
#include <string>

namespace imaging {
class PngReader;
}  // namespace imaging

namespace snow {

// Objects that read flake pictures get one at construction (the real files by default).
class PictureFiles {
 public:
  // Decodes the PNG file at `path` into `reader`; false when it did not decode.
  virtual bool Read(imaging::PngReader& reader, const std::string& path) = 0;

 protected:
  ~PictureFiles() = default;
};

// Reads through imaging::PngReader::ReadFile.
PictureFiles& RealPictureFiles();

}  // namespace snow
