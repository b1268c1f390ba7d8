#include "package/core/package_writer.h"

#include <algorithm>
#include <cstring>

#include "package/core/package_format.h"

namespace package {

bool PackageWriter::AppendMarker() {
  const std::string marker = PackageMarker();
  return std::fwrite(marker.data(), 1, marker.size(), out_) == marker.size();
}

bool PackageWriter::AppendRecord(const std::string& name, std::FILE* source, std::uint32_t length) {
  std::uint8_t header[kHeaderSize];
  EncodeHeader(name, length, header);
  if (std::fwrite(header, 1, kHeaderSize, out_) != kHeaderSize) return false;
  std::uint32_t left = length;
  while (left > 0) {
    const std::size_t want = left < block_.size() ? left : block_.size();
    const std::size_t got = std::fread(block_.data(), 1, want, source);
    if (got == 0) return false;
    ShiftForStorage(block_.data(), got);
    if (std::fwrite(block_.data(), 1, got, out_) != got) return false;
    left -= static_cast<std::uint32_t>(got);
  }
  return true;
}

bool PackageWriter::AppendRecord(const std::string& name, const std::string& bytes) {
  std::uint8_t header[kHeaderSize];
  EncodeHeader(name, static_cast<std::uint32_t>(bytes.size()), header);
  if (std::fwrite(header, 1, kHeaderSize, out_) != kHeaderSize) return false;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = std::min(block_.size(), bytes.size() - at);
    std::memcpy(block_.data(), bytes.data() + at, n);
    ShiftForStorage(block_.data(), n);
    if (std::fwrite(block_.data(), 1, n, out_) != n) return false;
    at += n;
  }
  return true;
}

}  // namespace package
