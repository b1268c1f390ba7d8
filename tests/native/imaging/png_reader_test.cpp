/*
 * Checks PngReader on encoded pictures and on files altered afterwards. A table covers the colour
 * types and depths, each expected as blue, green, red, alpha. Helpers then edit encoded files by
 * rewriting the size, flipping a bit or inserting a chunk, to reach the limits and the refusals.
 * The remaining tests look at the state after a failed read and at reading from disk, where a
 * fixture class removes the temporary file.
 */
#include "imaging/core/png_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "imaging/core/premultiply.h"
#include "png_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::EncodePng;
using testsupport::PngPicture;

// Needs a successful read before it, since Pixels() is null after a failed one. The rows are taken
// as packed, without padding.
Bytes PixelsOf(const imaging::PngReader& reader) {
  const std::size_t size = static_cast<std::size_t>(reader.Width()) * reader.Height() * 4;
  return Bytes(reader.Pixels(), reader.Pixels() + size);
}

// `name` becomes part of the test's name, so googletest needs it unique and made of letters,
// digits or underscores.
struct ConversionCase {
  const char* name;
  PngPicture picture;
  Bytes expected;  // blue, green, red, alpha per pixel, top row first
};

class PngConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PngConversion, DeliversBlueGreenRedAlpha) {
  const ConversionCase& c = GetParam();
  const Bytes file = EncodePng(c.picture);
  // An empty file means that the encoder refused the picture; stopping here keeps that from
  // looking like a reader fault.
  ASSERT_FALSE(file.empty());
  imaging::PngReader reader;
  ASSERT_TRUE(reader.ReadMemory(file.data(), file.size()));
  EXPECT_EQ(reader.Width(), c.picture.width);
  EXPECT_EQ(reader.Height(), c.picture.height);
  EXPECT_EQ(PixelsOf(reader), c.expected);
}

// `rows` is packed as in the PNG, with the leftmost pixel in the high bits: 0x10 at 4 bits is
// index 1, then index 0.
PngPicture Picture(int width, int height, int colourType, int bitDepth, Bytes rows, Bytes palette = {},
                   Bytes trns = {}) {
  PngPicture p;
  p.width = width;
  p.height = height;
  p.colourType = colourType;
  p.bitDepth = bitDepth;
  p.rows = std::move(rows);
  p.palette = std::move(palette);
  p.trns = std::move(trns);
  return p;
}

// Samples below 8 bits are stretched to the full range, so 2-bit grey goes in steps of 85. A
// colour key clears only a pixel that matches in every sample: 9, 8, 7 becomes transparent and 9,
// 8, 6 stays opaque. With 16 bits, 0x8000 gives 127.502, rounded to 128, and 0x4000 gives 63.75,
// rounded to 64.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngConversion,
    ::testing::Values(
        ConversionCase{"Rgb", Picture(2, 1, 2, 8, {10, 20, 30, 200, 150, 100}),
                       {30, 20, 10, 255, 100, 150, 200, 255}},
        ConversionCase{"RgbAlpha", Picture(1, 2, 6, 8, {10, 20, 30, 40, 1, 2, 3, 0}),
                       {30, 20, 10, 40, 3, 2, 1, 0}},
        ConversionCase{"Grey", Picture(2, 1, 0, 8, {77, 0}), {77, 77, 77, 255, 0, 0, 0, 255}},
        ConversionCase{"GreyAlpha", Picture(1, 1, 4, 8, {100, 128}), {100, 100, 100, 128}},
        // Four 2-bit samples 0, 1, 2, 3 in one byte.
        ConversionCase{"Grey2Bit", Picture(4, 1, 0, 2, {0x1B}),
                       {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}},
        // tRNS shorter than the palette: later entries are opaque.
        ConversionCase{"PaletteWithTransparency", Picture(3, 1, 3, 8, {0, 1, 2}, {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128}),
                       {0, 0, 255, 0, 0, 255, 0, 128, 255, 0, 0, 255}},
        ConversionCase{"Palette4BitOpaque", Picture(2, 1, 3, 4, {0x10}, {1, 2, 3, 4, 5, 6}),
                       {6, 5, 4, 255, 3, 2, 1, 255}},
        ConversionCase{"RgbColourKey", Picture(2, 1, 2, 8, {9, 8, 7, 9, 8, 6}, {}, {0, 9, 0, 8, 0, 7}),
                       {7, 8, 9, 0, 6, 8, 9, 255}},
        ConversionCase{"GreyColourKey", Picture(2, 1, 0, 8, {5, 6}, {}, {0, 5}), {5, 5, 5, 0, 6, 6, 6, 255}},
        // 16-bit samples are scaled (x * 255 / 65535, rounded): 0x12F0 -> 19, where cutting gives 18.
        ConversionCase{"Rgb16Bit", Picture(1, 1, 2, 16, {0x12, 0xF0, 0xFF, 0xFF, 0x00, 0x7F}), {0, 255, 19, 255}},
        ConversionCase{"GreyAlpha16Bit", Picture(1, 1, 4, 16, {0x80, 0x00, 0x40, 0x00}), {128, 128, 128, 64}}),
    [](const auto& info) { return std::string(info.param.name); });

// What LoadImageFile does with a PNG: the reader's buffer premultiplied in place.
TEST(PngReader, GreyAlphaPixelPremultipliesToHalfGrey) {
  // Grey 100 at alpha 128 becomes 100 * 128 / 255 = 50.2, stored as 50; alpha itself stays.
  const Bytes file = EncodePng(Picture(1, 1, 4, 8, {100, 128}));
  imaging::PngReader reader;
  ASSERT_TRUE(reader.ReadMemory(file.data(), file.size()));
  imaging::PremultiplyPixels(reader.Pixels(), reader.Width(), reader.Height());
  EXPECT_EQ(PixelsOf(reader), (Bytes{50, 50, 50, 128}));
}

// An interlaced picture decodes to the same pixels as the same picture stored plainly.
TEST(PngReader, InterlacedMatchesPlain) {
  // Neither 11 nor 9 is a multiple of 8, so the 8 x 8 interlacing pattern is cut off at the right
  // and bottom edges.
  PngPicture plain;
  plain.width = 11;
  plain.height = 9;
  plain.colourType = 6;
  // Neighbouring pixels get different bytes, so one put in the wrong place shows up.
  for (int i = 0; i < plain.width * plain.height * 4; ++i) plain.rows.push_back(static_cast<std::uint8_t>(i * 37 + 11));
  PngPicture interlaced = plain;
  interlaced.interlaced = true;

  imaging::PngReader a, b;
  const Bytes plainFile = EncodePng(plain), interlacedFile = EncodePng(interlaced);
  // Different files prove that the interlaced flag took effect; otherwise the comparison below
  // would mean nothing.
  ASSERT_NE(plainFile, interlacedFile);
  ASSERT_TRUE(a.ReadMemory(plainFile.data(), plainFile.size()));
  ASSERT_TRUE(b.ReadMemory(interlacedFile.data(), interlacedFile.size()));
  EXPECT_EQ(PixelsOf(a), PixelsOf(b));
}

// The CRC-32 that PNG uses, bit by bit: it starts from all ones and is inverted at the end.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

// High byte first, as PNG stores numbers. The four bytes must already exist, because nothing is
// appended.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// IHDR follows the signature: length at 8, type at 12, data at 16..28, CRC at 29.
Bytes WithSize(Bytes file, std::uint32_t width, std::uint32_t height) {
  Put32(file, 16, width);
  Put32(file, 20, height);
  // The sum covers the type and the 13 data bytes, 17 from offset 12. Without a new one the file
  // would be refused for its checksum and the size never put to the test.
  Put32(file, 29, Crc(&file[12], 17));
  return file;
}

// Returns the offset of the chunk's length field, or the file's size when there is no such chunk.
// The length leaves out its own 4 bytes, the type and the CRC, hence 12 more per step: IHDR at 8
// with 13 data bytes leads to 8 + 12 + 13 = 33.
std::size_t FindChunk(const Bytes& file, const char* type) {
  for (std::size_t at = 8; at + 8 <= file.size();) {
    const std::uint32_t length = static_cast<std::uint32_t>(file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]);
    if (std::string(file.begin() + at + 4, file.begin() + at + 8) == type) return at;
    at += 12 + length;
  }
  return file.size();
}

Bytes Flipped(Bytes file, std::size_t at) {
  file[at] ^= 0x01;
  return file;
}

// A chunk announcing 100 MB placed before the image data, followed by nothing.
Bytes WithHugeChunkBefore(const Bytes& file, const char* type) {
  const std::size_t idat = FindChunk(file, "IDAT");
  Bytes out(file.begin(), file.begin() + idat);
  const std::size_t at = out.size();
  // Eight bytes for length and type, then 64 zero bytes, far fewer than the length announces. The
  // image data are not copied back.
  out.resize(at + 8 + 64);
  Put32(out, at, 100u << 20);
  for (int i = 0; i < 4; ++i) out[at + 4 + i] = static_cast<std::uint8_t>(type[i]);
  return out;
}

// A complete, correctly summed chunk of `length` zero bytes placed before the image data.
Bytes WithChunkBefore(const Bytes& file, const char* type, std::size_t length) {
  const std::size_t idat = FindChunk(file, "IDAT");
  Bytes chunk(12 + length, 0);
  Put32(chunk, 0, static_cast<std::uint32_t>(length));
  for (int i = 0; i < 4; ++i) chunk[4 + i] = static_cast<std::uint8_t>(type[i]);
  // The sum runs over type and data but not the length, and is stored right behind the data.
  Put32(chunk, 8 + length, Crc(&chunk[4], 4 + length));
  Bytes out(file.begin(), file.begin() + idat);
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), file.begin() + idat, file.end());
  return out;
}

// Colour type 0 and depth 8 are PngPicture's defaults, so one byte per pixel is enough.
Bytes GreyFile(int width, int height) {
  PngPicture p;
  p.width = width;
  p.height = height;
  p.rows.assign(static_cast<std::size_t>(width) * height, 0x42);
  return EncodePng(p);
}

TEST(PngReader, RefusesBrokenAndHostileInput) {
  const Bytes good = GreyFile(8, 8);
  const std::size_t idat = FindChunk(good, "IDAT");
  // FindChunk gives the file's size when it finds nothing, and the cases below need a real
  // position.
  ASSERT_LT(idat, good.size());
  // The offsets follow the chunk layout. Byte 30 is inside the header's CRC, idat + 8 is the first
  // byte of image data, and the last 12 bytes are the whole end chunk, which has no data. A small
  // first letter marks a chunk as optional, so "abCd" cannot be refused merely for being unknown.
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"not a PNG", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1}},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 20)},
      {"cut inside the image data", Bytes(good.begin(), good.begin() + idat + 12)},
      {"cut before the end chunk", Bytes(good.begin(), good.end() - 12)},
      {"bad header CRC", Flipped(good, 30)},
      {"bad image data CRC", Flipped(good, idat + 8)},
      {"zero width", WithSize(good, 0, 8)},
      {"wider than the limit", WithSize(good, imaging::PngReader::kMaxSide + 1, 1)},
      {"taller than the limit", WithSize(good, 1, imaging::PngReader::kMaxSide + 1)},
      {"huge size, little data", WithSize(good, imaging::PngReader::kMaxSide, imaging::PngReader::kMaxSide)},
      {"huge ancillary chunk", WithHugeChunkBefore(good, "tEXt")},
      {"huge unknown chunk", WithHugeChunkBefore(good, "abCd")},
      {"text chunk over the chunk limit", WithChunkBefore(good, "tEXt", imaging::PngReader::kMaxChunkBytes + 1)},
  };
  for (const auto& c : cases) {
    imaging::PngReader reader;
    EXPECT_FALSE(reader.ReadMemory(c.file.data(), c.file.size())) << c.name;
    // A failed read must leave no pixels and a size of 0 x 0, even where the header itself was
    // readable.
    EXPECT_EQ(reader.Pixels(), nullptr) << c.name;
    EXPECT_EQ(reader.Width(), 0) << c.name;
    EXPECT_EQ(reader.Height(), 0) << c.name;
  }
}

// Counterpart of the case with one byte more, which is refused: exactly kMaxChunkBytes must still
// load.
TEST(PngReader, ChunkLimitIsInclusive) {
  const Bytes good = GreyFile(2, 2);
  const Bytes withText = WithChunkBefore(good, "abCd", imaging::PngReader::kMaxChunkBytes);
  imaging::PngReader reader;
  EXPECT_TRUE(reader.ReadMemory(withText.data(), withText.size()));
}

TEST(PngReader, SideLimitIsInclusive) {
  imaging::PngReader reader;
  // A height of 1 keeps the pixel count small, so that only the side limit is tested.
  const Bytes atLimit = GreyFile(imaging::PngReader::kMaxSide, 1);
  ASSERT_TRUE(reader.ReadMemory(atLimit.data(), atLimit.size()));
  EXPECT_EQ(reader.Width(), imaging::PngReader::kMaxSide);
}

class PngReaderFile : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends the test early. The result of remove is ignored, since a test
  // may already have deleted the file.
  void TearDown() override { std::remove(path_.c_str()); }
  std::string path_ = ::testing::TempDir() + "glimmerfall_png_reader_test.png";
};

// An all-transparent one-bit palette picture: a few kilobytes per megapixel on disk, four bytes
// per pixel once decoded.
Bytes TransparentFile(int width, int height) {
  PngPicture p;
  p.width = width;
  p.height = height;
  p.colourType = 3;
  p.bitDepth = 1;
  // Eight pixels share a byte and a row is rounded up to whole bytes, so 16384 pixels take 2048.
  // Every index is 0, the one entry that `trns` makes transparent.
  p.rows.assign(static_cast<std::size_t>((width + 7) / 8) * height, 0);
  p.palette = {0, 0, 0};
  p.trns = {0};
  return EncodePng(p);
}

TEST(PngReader, PicturesOverThePixelBudgetAreRefusedBeforeDecoding) {
  struct Case {
    // 16384 x 3052 is 50,003,968 pixels, while one row fewer would be 49,987,584; so the second
    // case sits right at the edge.
    int width, height;
    bool loads;
  } cases[] = {
      {16384, 16384, false},  // a gigabyte once decoded
      {16384, 3052, false},   // just over the budget
      {8000, 6000, true},     // a 48-megapixel photo
  };
  for (const Case& c : cases) {
    const Bytes file = TransparentFile(c.width, c.height);
    ASSERT_FALSE(file.empty());
    imaging::PngReader reader;
    EXPECT_EQ(reader.ReadMemory(file.data(), file.size()), c.loads) << c.width << " x " << c.height;
    EXPECT_EQ(reader.Width(), c.loads ? c.width : 0);
  }
}

TEST_F(PngReaderFile, HeaderGivesTheSizeWithoutDecoding) {
  // A size that ReadMemory refuses in the test above: ReadFileSize reports it all the same, so a
  // caller can learn it without loading the picture.
  ASSERT_TRUE(testsupport::WriteFile(path_, TransparentFile(16384, 16384)));
  int width = 0, height = 0;
  ASSERT_TRUE(imaging::PngReader::ReadFileSize(path_, &width, &height));
  EXPECT_EQ(width, 16384);
  EXPECT_EQ(height, 16384);
  ASSERT_TRUE(testsupport::WriteFile(path_, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1}));
  EXPECT_FALSE(imaging::PngReader::ReadFileSize(path_, &width, &height));
  // Removed early to try a path with no file behind it.
  std::remove(path_.c_str());
  EXPECT_FALSE(imaging::PngReader::ReadFileSize(path_, &width, &height));
}

TEST(PngReader, FailedReadDropsThePreviousPicture) {
  imaging::PngReader reader;
  const Bytes good = GreyFile(3, 2);
  ASSERT_TRUE(reader.ReadMemory(good.data(), good.size()));
  ASSERT_EQ(reader.Width(), 3);
  // Cuts off the 12-byte end chunk and 8 bytes before it. The 3 x 2 picture read just above must
  // not remain visible after this failure.
  EXPECT_FALSE(reader.ReadMemory(good.data(), good.size() - 20));
  EXPECT_EQ(reader.Pixels(), nullptr);
  EXPECT_EQ(reader.Width(), 0);
  EXPECT_EQ(reader.Height(), 0);
}

TEST_F(PngReaderFile, ReadsAFileAndRefusesOthers) {
  imaging::PngReader reader;
  PngPicture p = Picture(2, 1, 2, 8, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(testsupport::WriteFile(path_, EncodePng(p)));
  ASSERT_TRUE(reader.ReadFile(path_));
  EXPECT_EQ(PixelsOf(reader), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));

  // Bytes that begin like a JPEG: a file of another format must fail and also drop the pixels read
  // just before.
  ASSERT_TRUE(testsupport::WriteFile(path_, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1}));
  EXPECT_FALSE(reader.ReadFile(path_));
  EXPECT_EQ(reader.Pixels(), nullptr);

  const Bytes good = GreyFile(4, 4);
  ASSERT_TRUE(testsupport::WriteFile(path_, Bytes(good.begin(), good.begin() + good.size() / 2)));
  EXPECT_FALSE(reader.ReadFile(path_));

  std::remove(path_.c_str());
  EXPECT_FALSE(reader.ReadFile(path_));
}

}  // namespace
