/*
 * Checks the reading of JPEG headers and EXIF orientation, on input put together byte by byte so
 * that one field at a time can be wrong. The builders nest: a directory entry goes into a TIFF
 * block, the block into an APP1 segment, and Join sets segments behind the start-of-image marker.
 * Two tables of named cases then feed ReadExifOrientation and ReadJpegHeader. A last test offers a
 * valid file at each shorter length, as a caller reading piece by piece would.
 */
#include "imaging/core/jpeg_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jpeg_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using imaging::JpegHeaderResult;

// The length field counts its own two bytes but not the marker, hence size + 2: a 6-byte body is
// announced as 00 08. The field has 16 bits, so a body may hold at most 65533 bytes.
Bytes Segment(std::uint8_t marker, const Bytes& body) {
  Bytes s = {0xFF, marker, static_cast<std::uint8_t>((body.size() + 2) >> 8), static_cast<std::uint8_t>(body.size() + 2)};
  s.insert(s.end(), body.begin(), body.end());
  return s;
}

// The height comes before the width: 640 x 480 is written 01 E0 02 80. Six bytes up to the
// component count and three for each of three components make a 15-byte body, so the length field
// reads 17. Marker 0xC0 is a baseline frame, 0xC2 a progressive one.
Bytes Frame(int width, int height, std::uint8_t marker = 0xC0) {
  return Segment(marker, {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                          static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 3, 1, 0x22, 0, 2,
                          0x11, 1, 3, 0x11, 1});
}

// Adds the start-of-image marker but no end marker, so a joined file simply stops after its last
// part.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out = {0xFF, 0xD8};
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A TIFF block from its byte order, the first directory's offset and raw directory bytes.
Bytes Tiff(bool big, std::uint32_t directory, const Bytes& rest) {
  // The number 42 is written in the block's own byte order, so it has to agree with the MM or II
  // before it.
  Bytes t = big ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
  // The offset counts from the start of the TIFF block. 8 means directly behind this 8-byte
  // header, where `rest` begins; 2 would point back into the header.
  for (int i = 0; i < 4; ++i)
    t.push_back(static_cast<std::uint8_t>(big ? directory >> (24 - 8 * i) : directory >> (8 * i)));
  t.insert(t.end(), rest.begin(), rest.end());
  return t;
}

// The six identifier bytes are not part of the TIFF block, so offsets inside it count from behind
// them.
Bytes Exif(const Bytes& tiff) {
  Bytes body = {'E', 'x', 'i', 'f', 0, 0};
  body.insert(body.end(), tiff.begin(), tiff.end());
  return Segment(0xE1, body);
}

// One big-endian directory entry: tag, type, count, value (left-justified SHORT).
Bytes EntryBE(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint16_t value) {
  // Twelve bytes in all. A SHORT fills only the first two of the four value bytes, so two zeros
  // follow it.
  return {static_cast<std::uint8_t>(tag >> 8), static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(type >> 8),
          static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
          static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value), 0, 0};
}

// Unlike Join it puts nothing in front, so it serves for the pieces inside a TIFF block.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ExifBlock already begins with the identifier, so its result goes straight into a segment; sent
// through Exif it would carry the identifier twice.
Bytes FromFixture(int orientation, bool big) {
  const Bytes block = testsupport::ExifBlock(orientation, big);
  return Segment(0xE1, block);
}

// `tiff` starts at the byte order mark, without the "Exif" identifier, because that is what
// ReadExifOrientation is given here.
struct TagCase {
  const char* name;
  Bytes tiff;
  int orientation;
};

TEST(ExifOrientation, ReadsTheTagOrFallsBackToOne) {
  // The entry count of a big-endian directory, its first two bytes.
  const Bytes one = {0, 1};
  // Only a single SHORT from 1 to 8 counts; anything else has to give 1. Many of the faulty rows
  // still carry the value 6, so a reader that overlooked the fault would return 6 and fail the
  // row. The count FF FF announces 65535 entries of 12 bytes, far more than the block holds.
  const TagCase cases[] = {
      {"big endian", Tiff(true, 8, Cat({one, EntryBE(0x0112, 3, 1, 6), {0, 0, 0, 0}})), 6},
      {"little endian", Tiff(false, 8, {1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0}), 8},
      {"tag missing", Tiff(true, 8, Cat({one, EntryBE(0x010F, 3, 1, 6), {0, 0, 0, 0}})), 1},
      {"tag as LONG", Tiff(true, 8, Cat({one, EntryBE(0x0112, 4, 1, 6)})), 1},
      {"two values", Tiff(true, 8, Cat({one, EntryBE(0x0112, 3, 2, 6)})), 1},
      {"value 9", Tiff(true, 8, Cat({one, EntryBE(0x0112, 3, 1, 9)})), 1},
      {"value 0", Tiff(true, 8, Cat({one, EntryBE(0x0112, 3, 1, 0)})), 1},
      {"directory past the end", Tiff(true, 4000, Cat({one, EntryBE(0x0112, 3, 1, 6)})), 1},
      {"directory inside the header", Tiff(true, 2, Cat({one, EntryBE(0x0112, 3, 1, 6)})), 1},
      {"directory offset huge", Tiff(true, 0xFFFFFFF0u, Cat({one, EntryBE(0x0112, 3, 1, 6)})), 1},
      {"entry count past the end", Tiff(true, 8, Cat({{0xFF, 0xFF}, EntryBE(0x010F, 3, 1, 6)})), 1},
      {"entry cut short", Tiff(true, 8, {0, 1, 0x01, 0x12, 0, 3, 0, 0}), 1},
      // The first directory names itself as the next one: only the first is read.
      {"directory loop", Tiff(true, 8, Cat({one, EntryBE(0x010F, 3, 1, 2), {0, 0, 0, 8}})), 1},
      {"loop with the tag", Tiff(true, 8, Cat({one, EntryBE(0x0112, 3, 1, 3), {0, 0, 0, 8}})), 3},
      {"bad byte order", Bytes{'M', 'I', 0, 42, 0, 0, 0, 8, 0, 0}, 1},
      {"bad magic", Bytes{'M', 'M', 0, 43, 0, 0, 0, 8, 0, 0}, 1},
      {"too short", Bytes{'M', 'M', 0}, 1},
  };
  for (const TagCase& c : cases)
    EXPECT_EQ(imaging::ReadExifOrientation(c.tiff.data(), c.tiff.size()), c.orientation) << c.name;
  // A size without data must not lead to a read through the null pointer.
  EXPECT_EQ(imaging::ReadExifOrientation(nullptr, 100), 1);
}

// Width, height and orientation are compared only when `result` is Ok; the zeros in the other rows
// are not checked.
struct HeaderCase {
  const char* name;
  Bytes file;
  JpegHeaderResult result;
  int width;
  int height;
  int orientation;
};

// Separates Truncated, where more bytes could still complete the header, from Broken, where they
// could not. Many of the Ok files end right after the frame header, so the answer must not depend
// on a scan following it.
TEST(JpegHeader, FrameSizeAndOrientationFromTheSegments) {
  const Bytes app0 = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  const Bytes sos = Segment(0xDA, {1, 1, 0, 0, 63, 0});
  // The segment's length field still promises the five bytes removed here, so the shortage belongs
  // to the file and the answer is Truncated.
  Bytes cut = Join({FromFixture(6, true)});
  cut.resize(cut.size() - 5);
  // Here the segment is whole and its length correct; only the directory entry inside stops after
  // its type. That costs the orientation, which falls back to 1, but not the picture's size.
  Bytes exifCutShort = Join({Exif(Tiff(true, 8, {0, 1, 0x01, 0x12, 0, 3})), Frame(40, 30)});
  const HeaderCase cases[] = {
      {"plain", Join({app0, Frame(640, 480), sos}), JpegHeaderResult::Ok, 640, 480, 1},
      {"camera, big endian", Join({FromFixture(6, true), Frame(4000, 3000)}), JpegHeaderResult::Ok, 4000, 3000, 6},
      {"camera, little endian", Join({FromFixture(8, false), Frame(4000, 3000)}), JpegHeaderResult::Ok, 4000, 3000, 8},
      {"EXIF after JFIF", Join({app0, FromFixture(3, true), Frame(10, 20)}), JpegHeaderResult::Ok, 10, 20, 3},
      {"first EXIF block counts", Join({FromFixture(5, true), FromFixture(7, true), Frame(10, 20)}),
       JpegHeaderResult::Ok, 10, 20, 5},
      {"APP1 that is not EXIF", Join({Segment(0xE1, {'h', 't', 't', 'p', ':'}), Frame(10, 20)}), JpegHeaderResult::Ok,
       10, 20, 1},
      {"TIFF block cut short inside its segment", exifCutShort, JpegHeaderResult::Ok, 40, 30, 1},
      {"progressive", Join({Frame(300, 200, 0xC2)}), JpegHeaderResult::Ok, 300, 200, 1},
      {"fill bytes and a restart marker", Join({{0xFF, 0xFF, 0xFF, 0xD0}, Frame(7, 9)}), JpegHeaderResult::Ok, 7, 9, 1},
      {"huge frame", Join({Frame(65535, 65535)}), JpegHeaderResult::Ok, 65535, 65535, 1},
      {"APP1 cut short by the file", cut, JpegHeaderResult::Truncated, 0, 0, 1},
      {"ends after the markers", Join({app0}), JpegHeaderResult::Truncated, 0, 0, 1},
      {"ends inside a length", Join({{0xFF, 0xE0, 0x00}}), JpegHeaderResult::Truncated, 0, 0, 1},
      {"scan before the frame", Join({app0, sos, Frame(10, 10)}), JpegHeaderResult::Broken, 0, 0, 1},
      {"zero width", Join({Frame(0, 10)}), JpegHeaderResult::Broken, 0, 0, 1},
      {"frame too short", Join({Segment(0xC0, {8, 0, 1})}), JpegHeaderResult::Broken, 0, 0, 1},
      {"length below two", Join({{0xFF, 0xE0, 0x00, 0x01}, Frame(10, 10)}), JpegHeaderResult::Broken, 0, 0, 1},
      {"no marker where one belongs", Join({{0x12, 0x34}}), JpegHeaderResult::Broken, 0, 0, 1},
      {"end of picture first", Join({{0xFF, 0xD9}}), JpegHeaderResult::Broken, 0, 0, 1},
      {"PNG", Bytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}, JpegHeaderResult::NotJpeg, 0, 0, 1},
  };
  for (const HeaderCase& c : cases) {
    imaging::JpegHeader header;
    EXPECT_EQ(imaging::ReadJpegHeader(c.file.data(), c.file.size(), &header), c.result) << c.name;
    if (c.result != JpegHeaderResult::Ok) continue;
    EXPECT_EQ(header.width, c.width) << c.name;
    EXPECT_EQ(header.height, c.height) << c.name;
    EXPECT_EQ(header.orientation, c.orientation) << c.name;
  }
}

// The frame header is the last segment, so even one missing byte leaves it incomplete; with more
// data behind it, longer prefixes would already give Ok. The null header pointer also shows that a
// caller may ask for the result alone.
TEST(JpegHeader, EveryShorterPrefixOfAFileAsksForMore) {
  const Bytes file = Join({FromFixture(6, false), Frame(123, 45)});
  for (std::size_t n = 1; n < file.size(); ++n)
    EXPECT_EQ(imaging::ReadJpegHeader(file.data(), n, nullptr), JpegHeaderResult::Truncated) << n;
  imaging::JpegHeader header;
  ASSERT_EQ(imaging::ReadJpegHeader(file.data(), file.size(), &header), JpegHeaderResult::Ok);
  EXPECT_EQ(header.orientation, 6);
}

}  // namespace
