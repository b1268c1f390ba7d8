// The byte layout of a package: the program file, the marker, then records (a fixed 1108-byte
// header followed by the data bytes, each shifted by one constant).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace package {

constexpr std::size_t kMarkerSize = 27;
constexpr std::size_t kHeaderSize = 1108;
constexpr std::size_t kNameFieldSize = 1024;
constexpr std::size_t kMaxNameLength = kNameFieldSize - 1;
constexpr std::uint32_t kRecordMagic = 0x1234567F;
constexpr std::uint32_t kRecordVersion = 1;
// Added to every data byte by the writer, subtracted by the reader.
constexpr std::uint8_t kDataShift = 0x5A;
constexpr std::size_t kSearchBlock = 1024;

constexpr const char* kSettingsRecordName = "Angepasste.ini";
constexpr const char* kPictureFolder = "Angepasst\\Bilder\\";

// The marker, composed here at run time so that the program file never holds it.
std::string PackageMarker();

struct RecordHeader {
  std::uint32_t magic = kRecordMagic;
  std::uint32_t version = kRecordVersion;
  std::string name;  // up to the first zero of the name field
  std::uint32_t dataLength = 0;
};

// The 1108 header bytes; a name longer than 1023 bytes is cut there.
void EncodeHeader(const std::string& name, std::uint32_t dataLength, std::uint8_t out[kHeaderSize]);
RecordHeader DecodeHeader(const std::uint8_t in[kHeaderSize]);

inline void ShiftForStorage(std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(bytes[i] + kDataShift);
}
inline void ShiftBack(std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(bytes[i] - kDataShift);
}

// Reads `file` from its current position in 1024-byte blocks and returns the offset (from the
// position it started at) of the first byte after the first marker, or nothing.
std::optional<std::uint64_t> FindPayload(std::FILE* file);

// The same search over bytes in memory, fed block by block; used by FindPayload.
class MarkerSearch {
 public:
  MarkerSearch();
  // Feeds the next bytes; true once the marker has been seen (then Offset() is set).
  bool Feed(const std::uint8_t* bytes, std::size_t count);
  std::uint64_t Offset() const { return found_; }

 private:
  std::string marker_;
  std::size_t fail_[kMarkerSize];  // prefix function of the marker
  std::size_t matched_ = 0;
  std::uint64_t consumed_ = 0;
  std::uint64_t found_ = 0;
  bool done_ = false;
};

}  // namespace package
