// A ZIP archive written with zlib: deflated entries, CRC-32, local headers, the central
// directory. Names are stored as UTF-8 with the language-encoding flag (bit 11).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace package {

// Windows-1252 bytes as UTF-8.
std::string Cp1252ToUtf8(const std::string& text);

struct DosTime {
  std::uint16_t time = 0;  // hours << 11 | minutes << 5 | seconds / 2
  std::uint16_t date = (1 << 5) | 1;  // (year - 1980) << 9 | month << 5 | day: 1980-01-01
};
DosTime MakeDosTime(int year, int month, int day, int hour, int minute, int second);

class ZipWriter {
 public:
  // Writes to `out` from its current position, which must be seekable; `out` stays the caller's.
  explicit ZipWriter(std::FILE* out) : out_(out) {}

  // Deflates everything `source` holds from its current position under `name` (Windows-1252).
  bool AddFile(const std::string& name, std::FILE* source, DosTime when);
  bool AddBytes(const std::string& name, const std::string& bytes, DosTime when);
  // The central directory and its end record. After it the writer takes nothing more.
  bool Finish();

 private:
  struct Entry {
    std::string name;  // UTF-8
    bool utf8 = false;
    DosTime when;
    std::uint32_t crc = 0;
    std::uint32_t packed = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
  };
  template <class Read>
  bool AddEntry(const std::string& name, DosTime when, Read read);

  std::FILE* out_;
  std::vector<Entry> entries_;
  bool failed_ = false;
};

}  // namespace package
