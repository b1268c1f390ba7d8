/*
 * Checks that format and size are found from the first bytes of PNG, JPEG, GIF and BMP files, and
 * that the pixel budget is applied at its exact edge. PNG and JPEG input comes from the fixtures'
 * encoders, while GIF and BMP heads are joined from little-endian fields. One table drives
 * ReadPictureHeader, another WithinPixelBudget.
 */
#include "imaging/core/picture_header.h"

#include <gtest/gtest.h>

#include <vector>

#include "jpeg_fixture.h"
#include "png_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using imaging::HeaderResult;
using imaging::PictureFormat;

// Low byte first, as GIF and BMP store numbers: 320 becomes 40 01 in hexadecimal.
Bytes Le16(int v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
Bytes Le32(std::int32_t v) {
  // Made unsigned so that the shifts work on the two's complement bits: -480 becomes 20 FE FF FF.
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
          static_cast<std::uint8_t>(u >> 24)};
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Pixel data would start at 54, after a 14-byte file header and a 40-byte info header. Only 30
// bytes are written, up to the bit depth, and the reader must manage with those.
Bytes Bmp(std::int32_t width, std::int32_t height) {
  return Cat({{'B', 'M'}, Le32(0), Le32(0), Le32(54), Le32(40), Le32(width), Le32(height), Le16(1), Le16(24)});
}

// Format, width and height are compared only in rows whose result is Ok.
struct Case {
  const char* name;
  Bytes file;
  HeaderResult result;
  PictureFormat format;
  int width;
  int height;
};

TEST(PictureHeader, SizeOfEachFormatFromItsFirstBytes) {
  testsupport::PngPicture png;
  png.width = 3;
  png.height = 2;
  png.colourType = 0;
  png.rows.assign(6, 0);
  const Bytes pngFile = testsupport::EncodePng(png);
  testsupport::JpegPicture jpeg;
  jpeg.width = 16;
  jpeg.height = 8;
  jpeg.rgb.assign(16 * 8 * 3, 100);
  // Tag 6 is a quarter turn, so the stored 16 x 8 must be reported as 8 x 16.
  jpeg.orientation = 6;
  const Bytes jpegFile = testsupport::EncodeJpeg(jpeg);
  // Eight bytes of signature, eight of chunk length and type, four of width: the cut falls just
  // before the height.
  const Bytes pngHead(pngFile.begin(), pngFile.begin() + 20);
  // A negative BMP height only says that rows run top-down, so its magnitude counts; a negative
  // width is refused. The old BMP header, 12 bytes long, holds its sides as 16-bit numbers.
  const Case cases[] = {
      {"PNG", pngFile, HeaderResult::Ok, PictureFormat::Png, 3, 2},
      {"PNG head only", pngHead, HeaderResult::Truncated, PictureFormat::Unknown, 0, 0},
      {"JPEG turned by its tag", jpegFile, HeaderResult::Ok, PictureFormat::Jpeg, 8, 16},
      {"GIF", Cat({{'G', 'I', 'F', '8', '9', 'a'}, Le16(320), Le16(200), {0, 0, 0}}), HeaderResult::Ok,
       PictureFormat::Gif, 320, 200},
      {"GIF of no size", Cat({{'G', 'I', 'F', '8', '7', 'a'}, Le16(0), Le16(200)}), HeaderResult::NotPicture,
       PictureFormat::Unknown, 0, 0},
      {"BMP", Bmp(640, 480), HeaderResult::Ok, PictureFormat::Bmp, 640, 480},
      {"BMP top-down", Bmp(640, -480), HeaderResult::Ok, PictureFormat::Bmp, 640, 480},
      {"BMP of the old kind", Cat({{'B', 'M'}, Le32(0), Le32(0), Le32(26), Le32(12), Le16(30), Le16(20)}),
       HeaderResult::Ok, PictureFormat::Bmp, 30, 20},
      {"BMP negative width", Bmp(-5, 10), HeaderResult::NotPicture, PictureFormat::Unknown, 0, 0},
      {"BMP cut short", Cat({{'B', 'M'}, Le32(0), Le32(0), Le32(54), Le32(40)}), HeaderResult::Truncated,
       PictureFormat::Unknown, 0, 0},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, HeaderResult::NotPicture,
       PictureFormat::Unknown, 0, 0},
  };
  for (const Case& c : cases) {
    imaging::PictureHeader header;
    EXPECT_EQ(imaging::ReadPictureHeader(c.file.data(), c.file.size(), &header), c.result) << c.name;
    if (c.result != HeaderResult::Ok) continue;
    EXPECT_EQ(header.format, c.format) << c.name;
    EXPECT_EQ(header.width, c.width) << c.name;
    EXPECT_EQ(header.height, c.height) << c.name;
  }
}

// The limit is 50,000,000 and inclusive: 10000 x 5000 passes, 7071 x 7071 is 49,999,041, and one
// more column makes 50,006,112. 65535 x 65535 does not fit 32 signed bits; wrapped, it would be
// negative and seem to be within the budget.
TEST(PictureHeader, PixelBudgetOfFiftyMegapixels) {
  const struct {
    int width;
    int height;
    bool within;
  } cases[] = {
      {7071, 7071, true},  {7072, 7071, false}, {10000, 5000, true}, {10000, 5001, false},
      {6000, 4000, true},  {10000, 6000, false}, {0, 10, false},     {65535, 65535, false},
  };
  for (const auto& c : cases) EXPECT_EQ(imaging::WithinPixelBudget(c.width, c.height), c.within) << c.width << "x" << c.height;
}

}  // namespace
