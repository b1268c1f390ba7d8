/*
 * Pins the package's byte layout: the marker behind the program image, the fixed-size record
 * header, the shifting of the data bytes and the search for the marker. Encoding is compared with
 * bytes written out by hand, so encoder and decoder cannot agree on a wrong layout unnoticed. The
 * search runs over temporary files whose markers lie at awkward places.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "package/core/package_format.h"
#include "package_fixture.h"

namespace {

using packagetest::FilePtr;

TEST(PackageFormat, MarkerIsTheTwentySevenBytes) {
  const std::string marker = package::PackageMarker();
  EXPECT_EQ(marker, std::string("\r\n{{1234-4567-2666-7312}}\r\n"));
  EXPECT_EQ(marker.size(), package::kMarkerSize);
}

TEST(PackageFormat, HeaderBytesAtEveryOffset) {
  std::uint8_t h[package::kHeaderSize];
  // Filling with 0xEE first exposes any header byte that the encoder leaves unset, since the gaps
  // are expected to be zero.
  std::memset(h, 0xEE, sizeof h);
  package::EncodeHeader("Angepasst\\Bilder\\a.jpg", 0x01020304, h);
  std::string expected(package::kHeaderSize, '\0');
  const char head[] = {0x7F, 0x56, 0x34, 0x12, 1, 0, 0, 0, 0x0D, 0x0A};
  expected.replace(0, 10, head, 10);
  expected.replace(10, 22, "Angepasst\\Bilder\\a.jpg");
  expected[1035] = 0x0D;
  expected[1036] = 0x0A;
  expected[1037] = 0x0D;
  // Numbers are stored with the low byte first: the length 0x01020304 becomes 04 03 02 01.
  const char tail[] = {0x04, 0x03, 0x02, 0x01, 0x0D, 0x0A, 0, 0};
  expected.replace(1100, 8, tail, 8);
  for (std::size_t i = 0; i < package::kHeaderSize; ++i)
    ASSERT_EQ(static_cast<unsigned char>(expected[i]), h[i]) << "offset " << i;

  const package::RecordHeader back = package::DecodeHeader(h);
  EXPECT_EQ(back.magic, package::kRecordMagic);
  EXPECT_EQ(back.version, 1u);
  EXPECT_EQ(back.name, "Angepasst\\Bilder\\a.jpg");
  EXPECT_EQ(back.dataLength, 0x01020304u);
}

TEST(PackageFormat, LongNamesKeepTheirTerminators) {
  std::uint8_t h[package::kHeaderSize];
  package::EncodeHeader(std::string(2000, 'x'), 7, h);
  // Of 2000 characters 1023 are kept, at offsets 10 to 1032, with the zero behind them at 1033.
  EXPECT_EQ(h[10 + 1022], 'x');
  EXPECT_EQ(h[10 + 1023], 0);  // the name's terminator
  EXPECT_EQ(h[1034], 0);       // the byte behind the field
  EXPECT_EQ(package::DecodeHeader(h).name.size(), 1023u);
  // A header from outside without any zero in the name field still yields a bounded name.
  std::memset(h + 10, 'y', 1025);
  // All 1025 bytes from offset 10 are now non-zero, so only the decoder's own limit ends the name.
  EXPECT_EQ(package::DecodeHeader(h).name.size(), 1024u);
}

TEST(PackageFormat, ShiftIsNonZeroAndUndone) {
  EXPECT_NE(package::kDataShift, 0);
  std::uint8_t bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  package::ShiftForStorage(bytes, 256);
  // The first byte was 0, so after shifting it equals the shift itself. Using all 256 values also
  // covers those that wrap around.
  EXPECT_EQ(bytes[0], package::kDataShift);
  package::ShiftBack(bytes, 256);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(bytes[i], i);
}

std::FILE* FileWith(const std::string& bytes) {
  std::FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

TEST(FindPayload, Cases) {
  const std::string m = package::PackageMarker();
  struct Case {
    const char* what;
    std::string bytes;
    // Offset just behind the marker, which is the bytes before it plus 27.
    long expected;  // -1: none
  };
  // Blocks are taken as 1024 bytes. With 1010 letters in front the marker covers 1010 to 1036,
  // crosses the border and ends at 1037. The rows with an extra 0x0D or a partial marker need a
  // search that starts again at the right byte after a failed match: 5 letters, 14 marker bytes
  // and "z" put the real one at 20, hence 47.
  const Case cases[] = {
      {"marker at the start", m + "rest", 27},
      {"marker in the first block", std::string(100, 'a') + m, 127},
      {"marker across a block border", std::string(1010, 'a') + m + "xyz", 1037},
      {"marker ends exactly at a block border", std::string(1024 - 27, 'a') + m, 1024},
      {"0x0D just before the marker", std::string(50, 'a') + "\r" + m, 78},
      {"0x0D 0x0A just before, across a border", std::string(1022, 'a') + "\r\n" + m, 1051},
      {"a partial marker first", std::string(5, 'a') + m.substr(0, 14) + "z" + m, 5 + 15 + 27},
      {"no marker", std::string(5000, 'a') + m.substr(0, 26), -1},
      {"empty file", std::string(), -1},
      {"first of two markers", "x" + m + m, 28},
  };
  for (const Case& c : cases) {
    FilePtr f(FileWith(c.bytes));
    const auto found = package::FindPayload(f.get());
    if (c.expected < 0) {
      EXPECT_FALSE(found.has_value()) << c.what;
    } else {
      ASSERT_TRUE(found.has_value()) << c.what;
      EXPECT_EQ(*found, static_cast<std::uint64_t>(c.expected)) << c.what;
    }
  }
}

}  // namespace
