/*
 * Appends the marker, one record per file and, last, the settings record to an open package
 * stream. AppendPayload drives one PackageWriter, whose block buffer serves all its records and
 * whose failure flag is set by Put and never cleared. After a failed file record that flag decides
 * whether the package or the source is named. Nothing is rolled back, so the stream keeps what was
 * written before a failure.
 */
#include "package/core/package_writer.h"

#include <algorithm>
#include <cstring>

#include "framework/core/file_handle.h"
#include "package/core/package_format.h"
#include "system/core/file_offsets.h"

namespace package {

bool PackageWriter::Put(const void* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, out_) == count) return true;
  writeFailed_ = true;
  return false;
}

bool PackageWriter::AppendMarker() {
  const std::string marker = PackageMarker();
  return Put(marker.data(), marker.size());
}

bool PackageWriter::AppendRecord(const std::string& name, std::FILE* source, std::uint32_t length) {
  std::uint8_t header[kHeaderSize];
  // The length goes out before the data, so the source must really hold that many bytes from its
  // current position.
  EncodeHeader(name, length, header);
  if (!Put(header, kHeaderSize)) return false;
  std::uint32_t left = length;
  while (left > 0) {
    const std::size_t want = left < block_.size() ? left : block_.size();
    const std::size_t got = std::fread(block_.data(), 1, want, source);
    if (got == 0) return false;
    ShiftForStorage(block_.data(), got);
    if (!Put(block_.data(), got)) return false;
    left -= static_cast<std::uint32_t>(got);
  }
  return true;
}

bool PackageWriter::AppendRecord(const std::string& name, const std::string& bytes) {
  std::uint8_t header[kHeaderSize];
  EncodeHeader(name, static_cast<std::uint32_t>(bytes.size()), header);
  if (!Put(header, kHeaderSize)) return false;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t n = std::min(block_.size(), bytes.size() - at);
    std::memcpy(block_.data(), bytes.data() + at, n);
    // The shift works in place, so it is applied to the copy in block_ and the caller's string
    // stays unchanged.
    ShiftForStorage(block_.data(), n);
    if (!Put(block_.data(), n)) return false;
    at += n;
  }
  return true;
}

PayloadResult AppendPayload(std::FILE* out, const std::string& targetPath,
                            const std::map<std::string, std::string>& files, const std::string& settingsText) {
  using Failed = PayloadResult::Failed;
  PackageWriter writer(out);
  if (!writer.AppendMarker()) return {Failed::Target, targetPath};
  for (const auto& [name, source] : files) {
    const fw::File in(source, "rb");
    const std::int64_t length = in ? sys::FileLength(in.Get()) : -1;
    // A source that did not open arrives here as -1; 4294967295 is the largest length the header
    // can hold.
    if (length < 0 || length > 0xFFFFFFFFll) return {Failed::Source, source};
    const bool ok = writer.AppendRecord(name, in.Get(), static_cast<std::uint32_t>(length));
    if (!ok) return writer.WriteFailed() ? PayloadResult{Failed::Target, targetPath} : PayloadResult{Failed::Source, source};
  }
  if (!writer.AppendRecord(kSettingsRecordName, settingsText)) return {Failed::Target, targetPath};
  return {};
}

}  // namespace package
