// Appending the payload of a package to a copy of the program file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace package {

class PackageWriter {
 public:
  explicit PackageWriter(std::FILE* out) : out_(out), block_(1 << 16) {}

  bool AppendMarker();
  // The header with `length`, then `length` bytes of `source` in 64 KB blocks, shifted. False
  // when the source ends early or a write fails.
  bool AppendRecord(const std::string& name, std::FILE* source, std::uint32_t length);
  bool AppendRecord(const std::string& name, const std::string& bytes);

 private:
  std::FILE* out_;
  std::vector<std::uint8_t> block_;
};

}  // namespace package
