/*
 * Runs JpegReader on pictures encoded by the fixture and compares a few decoded pixels with the
 * colours drawn. MarkedPicture stores its picture turned, so the green corner, red top and blue
 * remainder come out in place only if the reader applied the orientation. Further tests cover the
 * choice of decoder scale, refusals made from the header alone, and failures of data, memory and
 * file. An allocator that counts its calls shows whether pixel memory was asked for.
 */
#include "imaging/core/jpeg_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "jpeg_fixture.h"
#include "png_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using imaging::PictureResult;
using testsupport::EncodeJpeg;
using testsupport::MarkedPicture;

// Blue, green, red of one pixel, each within a lossy step of what was drawn.
void ExpectColour(const imaging::JpegReader& r, int x, int y, int red, int green, int blue, const std::string& what) {
  // Rows are taken as packed, Width() * 4 bytes each: pixel (4, 4) of a 48-wide picture starts at
  // byte (4 * 48 + 4) * 4 = 784. Alpha is compared exactly, since JPEG stores none and no loss can
  // touch it.
  const std::uint8_t* p = r.Pixels() + (static_cast<std::size_t>(y) * r.Width() + x) * 4;
  EXPECT_NEAR(p[2], red, 40) << what << " red at " << x << "," << y;
  EXPECT_NEAR(p[1], green, 40) << what << " green at " << x << "," << y;
  EXPECT_NEAR(p[0], blue, 40) << what << " blue at " << x << "," << y;
  EXPECT_EQ(p[3], 255) << what;
}

TEST(JpegReader, EveryOrientationShowsTheTopOnTop) {
  for (bool big : {true, false}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      // For orientations 5 to 8 this is stored as 32 x 48, yet the reader must report 48 x 32 each
      // time. The band of 16 keeps the three sampled points more than ten pixels from a colour
      // edge, where lossy coding would blur them.
      testsupport::JpegPicture picture = MarkedPicture(48, 32, orientation, 16);
      picture.bigEndian = big;
      const Bytes file = EncodeJpeg(picture);
      const std::string what = "orientation " + std::to_string(orientation) + (big ? " MM" : " II");
      imaging::JpegReader reader;
      ASSERT_EQ(reader.ReadMemory(file.data(), file.size(), 0, 0), PictureResult::Ok) << what;
      EXPECT_EQ(reader.Orientation(), orientation) << what;
      ASSERT_EQ(reader.Width(), 48) << what;
      ASSERT_EQ(reader.Height(), 32) << what;
      ExpectColour(reader, 4, 4, 0, 255, 0, what + " corner");
      ExpectColour(reader, 40, 4, 255, 0, 0, what + " top");
      ExpectColour(reader, 24, 28, 0, 0, 255, what + " bottom");
    }
  }
}

// The scale is the largest of 1, 2, 4 and 8 whose result, rounded up, still covers the shown size.
// For 751 x 501 an eighth of 6000 is 750, one pixel short, so a quarter is taken; 4001 x 3001 at
// an eighth rounds up to 501 x 376 and covers 500 x 375. A box of 0 x 0 sets no limit.
TEST(JpegReader, ScaledInTheDecoderNoSmallerThanShown) {
  const struct {
    int width, height, boxWidth, boxHeight, scale;
  } cases[] = {
      {6000, 4000, 832, 576, 4},   // shown 832 x 555: a quarter is 1500 x 1000, an eighth too small
      {6000, 4000, 750, 500, 8},   // an eighth is exactly the shown size
      {6000, 4000, 751, 501, 4},
      {4000, 6000, 832, 576, 8},   // shown 384 x 576: an eighth is 500 x 750
      {800, 600, 1024, 768, 1},    // smaller than the box: its own size
      {800, 600, 0, 0, 1},
      {1601, 1201, 800, 600, 2},   // 801 x 601 after rounding up
      {4001, 3001, 500, 375, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(imaging::JpegScaleFor(c.width, c.height, c.boxWidth, c.boxHeight), c.scale)
        << c.width << "x" << c.height << " in " << c.boxWidth << "x" << c.boxHeight;

  // Stored as 400 x 800 because of tag 6. Upright it is 800 x 400, which fits the 200 x 200 box as
  // 200 x 100, exactly a quarter. The band of 100 shrinks to 25 rows, so row 10 is inside it and
  // row 90 well below.
  testsupport::JpegPicture picture = MarkedPicture(800, 400, 6, 100);
  const Bytes file = EncodeJpeg(picture);
  imaging::JpegReader reader;
  ASSERT_EQ(reader.ReadMemory(file.data(), file.size(), 200, 200), PictureResult::Ok);
  EXPECT_EQ(reader.Scale(), 4);
  EXPECT_EQ(reader.FullWidth(), 800);
  EXPECT_EQ(reader.FullHeight(), 400);
  ASSERT_EQ(reader.Width(), 200);
  ASSERT_EQ(reader.Height(), 100);
  ExpectColour(reader, 190, 10, 255, 0, 0, "scaled top");
  ExpectColour(reader, 10, 10, 0, 255, 0, "scaled corner");
  ExpectColour(reader, 100, 90, 0, 0, 255, "scaled bottom");
}

// A small real JPEG whose frame header is rewritten to claim another size.
Bytes Claiming(int width, int height) {
  testsupport::JpegPicture picture;
  picture.width = 16;
  picture.height = 16;
  picture.rgb.assign(16 * 16 * 3, 80);
  return testsupport::ClaimingSize(EncodeJpeg(picture), width, height);
}

// Shared by the tests that pass CountingAllocate; each sets it to 0 before the read it measures.
int g_allocations = 0;
// Returning null makes it a failing allocator as well: the count tells whether memory was asked
// for, the null what the reader does without it.
std::uint8_t* CountingAllocate(void*, int, int) {
  ++g_allocations;
  return nullptr;
}

TEST(JpegReader, RefusedByItsHeaderBeforeAnyPixelMemory) {
  const struct {
    const char* name;
    Bytes file;
    PictureResult result;
  } cases[] = {
      {"60 megapixels", Claiming(10000, 6000), PictureResult::TooLarge},
      {"20000 x 20000", Claiming(20000, 20000), PictureResult::TooLarge},
      // Within the budget, but no file of a few hundred bytes holds 49 megapixels.
      {"49 megapixels in a tiny file", Claiming(7000, 7000), PictureResult::Unreadable},
  };
  for (const auto& c : cases) {
    g_allocations = 0;
    imaging::JpegReader reader;
    EXPECT_EQ(reader.ReadMemory(c.file.data(), c.file.size(), 0, 0, CountingAllocate, nullptr), c.result) << c.name;
    // Checked apart from the result, because a reader could allocate first and still return the
    // expected refusal.
    EXPECT_EQ(g_allocations, 0) << c.name;
    EXPECT_EQ(reader.Pixels(), nullptr) << c.name;
  }
}

TEST(JpegReader, BrokenPicturesFailCleanly) {
  testsupport::JpegPicture picture = MarkedPicture(64, 64, 1, 8);
  const Bytes whole = EncodeJpeg(picture);
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3));
  const Bytes text = {'n', 'o', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
  // One reader serves all the reads below, so a failed read must not disturb the next one.
  imaging::JpegReader reader;
  EXPECT_EQ(reader.ReadMemory(cut.data(), cut.size(), 0, 0), PictureResult::Unreadable) << "data ends early";
  EXPECT_EQ(reader.ReadMemory(text.data(), text.size(), 0, 0), PictureResult::Unreadable);
  EXPECT_EQ(reader.ReadMemory(nullptr, 10, 0, 0), PictureResult::Unreadable);
  g_allocations = 0;
  // The file is intact and no box limits it, so the missing memory is the only cause of failure.
  // The count of 1 shows that the reader does not ask again after a null.
  EXPECT_EQ(reader.ReadMemory(whole.data(), whole.size(), 0, 0, CountingAllocate, nullptr), PictureResult::NoMemory)
      << "no memory for the pixels";
  EXPECT_EQ(g_allocations, 1);
  EXPECT_EQ(reader.ReadFile("/nonexistent/picture.jpg", 0, 0), PictureResult::Unreadable);
}

TEST(JpegReader, GreyAndProgressiveFromAFile) {
  testsupport::JpegPicture grey;
  grey.width = 20;
  grey.height = 10;
  grey.grey = true;
  grey.progressive = true;
  // Grey takes one byte per pixel, 20 * 10 = 200. The reader still delivers four bytes per pixel,
  // with blue, green and red all near 150.
  grey.rgb.assign(200, 150);
  const Bytes file = EncodeJpeg(grey);
  const std::string path = ::testing::TempDir() + "glimmerfall_grey.jpg";
  ASSERT_TRUE(testsupport::WriteFile(path, file));
  imaging::JpegReader reader;
  ASSERT_EQ(reader.ReadFile(path, 0, 0), PictureResult::Ok);
  ASSERT_EQ(reader.Width(), 20);
  ASSERT_EQ(reader.Height(), 10);
  ExpectColour(reader, 10, 5, 150, 150, 150, "grey");
  std::remove(path.c_str());
}

}  // namespace
