// Appending the payload of a package to a copy of the program file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace package {

class PackageWriter {
 public:
  explicit PackageWriter(std::FILE* out) : out_(out), block_(1 << 20) {}

  bool AppendMarker();
  // The header with `length`, then `length` bytes of `source` in 1 MB blocks, shifted. False
  // when the source ends early or a write fails.
  bool AppendRecord(const std::string& name, std::FILE* source, std::uint32_t length);
  bool AppendRecord(const std::string& name, const std::string& bytes);
  // A write to the package failed (as opposed to a source that ended early).
  bool WriteFailed() const { return writeFailed_; }

 private:
  bool Put(const void* bytes, std::size_t count);

  std::FILE* out_;
  bool writeFailed_ = false;
  std::vector<std::uint8_t> block_;
};

// What went wrong while a package was appended, naming its own file.
struct PayloadResult {
  enum class Failed { Nothing, Source, Target };
  Failed failed = Failed::Nothing;
  std::string path;  // the source that could not be read, or the target that could not be written
};

// Appends the marker, every file of `files` (package name -> source path, in table order) and
// the settings record to `out`, the package at `targetPath`. Stops at the first failure. A source
// larger than a record's 32-bit length counts as unreadable.
PayloadResult AppendPayload(std::FILE* out, const std::string& targetPath,
                            const std::map<std::string, std::string>& files, const std::string& settingsText);

}  // namespace package
