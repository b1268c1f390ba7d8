/*
 * Encodes and decodes the fixed record header, builds the marker that stands before the records,
 * and finds that marker in a stream. FindPayload reads blocks and hands them to one MarkerSearch,
 * whose match state and byte count carry over between calls, so a marker split across two reads is
 * still found. Numbers are stored lowest byte first, whatever the machine's own byte order.
 */
#include "package/core/package_format.h"

#include <cstring>

namespace package {

namespace {

void Put32(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
  at[2] = static_cast<std::uint8_t>(v >> 16);
  at[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint32_t Get32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

std::string PackageMarker() {
  char text[64];
  // Two line ends, four braces, sixteen digits and three dashes make 27 characters, which must
  // stay equal to kMarkerSize.
  std::snprintf(text, sizeof text, "\r\n{{%d-%d-%d-%d}}\r\n", 1234, 4567, 2666, 7312);
  return text;
}

void EncodeHeader(const std::string& name, std::uint32_t dataLength, std::uint8_t out[kHeaderSize]) {
  std::memset(out, 0, kHeaderSize);
  Put32(out + 0, kRecordMagic);
  Put32(out + 4, kRecordVersion);
  out[8] = 0x0D;
  out[9] = 0x0A;
  const std::size_t n = name.size() < kMaxNameLength ? name.size() : kMaxNameLength;
  std::memcpy(out + 10, name.data(), n);
  // out[10 + n] .. out[1034] stay zero: the terminator and the one behind the field.
  out[1035] = 0x0D;
  out[1036] = 0x0A;
  out[1037] = 0x0D;
  Put32(out + 1100, dataLength);
  out[1104] = 0x0D;
  out[1105] = 0x0A;
}

RecordHeader DecodeHeader(const std::uint8_t in[kHeaderSize]) {
  RecordHeader h;
  h.magic = Get32(in + 0);
  h.version = Get32(in + 4);
  const char* name = reinterpret_cast<const char*>(in + 10);
  // The length is bounded by the field, so a name without a zero byte is taken as 1024 bytes
  // instead of being read on.
  h.name.assign(name, strnlen(name, kNameFieldSize));
  h.dataLength = Get32(in + 1100);
  return h;
}

MarkerSearch::MarkerSearch() : marker_(PackageMarker()) {
  // Knuth-Morris-Pratt: after a partial match that fails, go on with the longest border so that
  // a 0x0D just before the marker (or any overlap) is not skipped.
  fail_[0] = 0;
  std::size_t k = 0;
  for (std::size_t i = 1; i < kMarkerSize; ++i) {
    while (k > 0 && marker_[i] != marker_[k]) k = fail_[k - 1];
    if (marker_[i] == marker_[k]) ++k;
    // The final "\r\n" equals the marker's first two bytes, so the last entry is 2.
    fail_[i] = k;
  }
}

bool MarkerSearch::Feed(const std::uint8_t* bytes, std::size_t count) {
  if (done_) return true;
  const char first = marker_[0];
  for (std::size_t i = 0; i < count; ++i) {
    if (matched_ == 0) {
      // Fast skip to the next possible start of the marker.
      const void* hit = std::memchr(bytes + i, first, count - i);
      if (!hit) break;
      i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - bytes);
    }
    const char c = static_cast<char>(bytes[i]);
    while (matched_ > 0 && c != marker_[matched_]) matched_ = fail_[matched_ - 1];
    if (c == marker_[matched_]) ++matched_;
    if (matched_ == kMarkerSize) {
      // consumed_ covers earlier calls only: a marker ending at index 4 of the second 1024-byte
      // block gives 1024 + 4 + 1 = 1029.
      found_ = consumed_ + i + 1;
      done_ = true;
      consumed_ += count;
      return true;
    }
  }
  consumed_ += count;
  return false;
}

// The stream is left behind the last block read, not at the returned offset, so a caller must seek
// before reading records.
std::optional<std::uint64_t> FindPayload(std::FILE* file) {
  if (!file) return std::nullopt;
  MarkerSearch search;
  std::uint8_t block[kSearchBlock];
  for (;;) {
    const std::size_t got = std::fread(block, 1, sizeof block, file);
    if (got == 0) return std::nullopt;
    if (search.Feed(block, got)) return search.Offset();
    if (got < sizeof block) return std::nullopt;
  }
}

}  // namespace package
