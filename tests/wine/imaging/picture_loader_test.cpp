// The one loading path for pictures from outside: upright by the camera's orientation tag,
// held to the pixel budget by the header before anything is decoded.
#include "imaging/picture_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/dib_image.h"
#include "imaging/load_image.h"
#include "native/imaging/jpeg_fixture.h"
#include "support/temp_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Red, green, blue of pixel (x, y) of a width-wide top-down buffer, within a lossy step.
void ExpectColour(const Bytes& pixels, int width, int x, int y, COLORREF colour, const std::string& what) {
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  EXPECT_NEAR(p[2], GetRValue(colour), 40) << what << " at " << x << "," << y;
  EXPECT_NEAR(p[1], GetGValue(colour), 40) << what << " at " << x << "," << y;
  EXPECT_NEAR(p[0], GetBValue(colour), 40) << what << " at " << x << "," << y;
}

// The tests' camera pictures: upright 64 x 48, the top 16 rows red with a green top-left
// corner, the rest blue; stored turned as the tag says.
std::string CameraJpeg(testsupport::TempFiles& files, int orientation, bool bigEndian) {
  testsupport::JpegPicture picture = testsupport::MarkedPicture(64, 48, orientation, 16);
  picture.bigEndian = bigEndian;
  return files.Write("glimmerfall_camera_" + std::to_string(orientation) + ".jpg",
                     AsText(testsupport::EncodeJpeg(picture)));
}

TEST(PictureLoader, EveryOrientationTagShowsThePictureUpright) {
  testsupport::TempFiles files;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const std::string what = "orientation " + std::to_string(orientation);
    const std::string path = CameraJpeg(files, orientation, orientation % 2 == 0);
    imaging::PictureHeader header;
    ASSERT_EQ(imaging::CheckPictureFile(path, &header), imaging::PictureResult::Ok) << what;
    EXPECT_EQ(header.width, 64) << what;
    EXPECT_EQ(header.height, 48) << what;

    // The general loader (clock skins, logo box).
    imaging::DibImage image;
    ASSERT_TRUE(imaging::LoadImageFile(path, image)) << what;
    ASSERT_EQ(image.Width(), 64) << what;
    ASSERT_EQ(image.Height(), 48) << what;
    const Bytes pixels = image.ReadPixels();
    ExpectColour(pixels, 64, 4, 4, RGB(0, 255, 0), what + " top-left corner");
    ExpectColour(pixels, 64, 50, 4, RGB(255, 0, 0), what + " top");
    ExpectColour(pixels, 64, 32, 40, RGB(0, 0, 255), what + " bottom");
    EXPECT_EQ(pixels[3], 255) << "JPEG pixels are opaque";
  }
}

TEST(PictureLoader, SixtyMegapixelHeaderIsRefusedWithoutDecoding) {
  testsupport::TempFiles files;
  testsupport::JpegPicture small = testsupport::MarkedPicture(16, 16, 1, 4);
  const std::string jpeg = files.Write(
      "glimmerfall_60mp.jpg", AsText(testsupport::ClaimingSize(testsupport::EncodeJpeg(small), 10000, 6000)));
  // A BMP header as large: the system decoder is not asked either.
  std::string bmp = "BM" + std::string(12, '\0');
  const std::int32_t info[] = {40, 10000, -6000};
  bmp.append(reinterpret_cast<const char*>(info), sizeof info);
  bmp.append(std::string(28, '\0'));
  const std::string bmpPath = files.Write("glimmerfall_60mp.bmp", bmp);
  for (const std::string& path : {jpeg, bmpPath}) {
    imaging::PictureHeader header;
    EXPECT_EQ(imaging::CheckPictureFile(path, &header), imaging::PictureResult::TooLarge) << path;
    EXPECT_EQ(header.width, 10000) << path;
    EXPECT_EQ(header.height, 6000) << path;
    imaging::LoadedPicture loaded;
    EXPECT_EQ(imaging::LoadPictureFile(path, 832, 576, &loaded), imaging::PictureResult::TooLarge) << path;
    EXPECT_FALSE(loaded.bitmap) << path;
    EXPECT_FALSE(imaging::IsLoadableImage(path)) << path;
  }
  // A failed load keeps the previous picture.
  imaging::DibImage image;
  ASSERT_TRUE(imaging::LoadImageFile(CameraJpeg(files, 6, true), image));
  const HBITMAP before = image.Source();
  EXPECT_FALSE(imaging::LoadImageFile(jpeg, image));
  EXPECT_EQ(image.Source(), before);
}

TEST(PictureLoader, LargeJpegIsDecodedScaledForItsBoxAndAtFullSizeWithout) {
  testsupport::TempFiles files;
  const Bytes file = testsupport::EncodeJpegRows(1600, 1200, 80, [](int y, std::uint8_t* rgb) {
    for (int x = 0; x < 1600; ++x) {
      rgb[3 * x] = y < 300 ? 255 : 0;
      rgb[3 * x + 1] = 0;
      rgb[3 * x + 2] = y < 300 ? 0 : 255;
    }
  });
  const std::string path = files.Write("glimmerfall_large.jpg", AsText(file));
  const struct {
    int boxWidth, boxHeight, width, height;
  } cases[] = {
      {400, 300, 400, 300},    // a quarter is exactly the shown size
      {500, 400, 800, 600},    // shown 500 x 375: a quarter is too small
      {832, 576, 800, 600},    // shown 768 x 576: half
      {0, 0, 1600, 1200},
  };
  for (const auto& c : cases) {
    imaging::LoadedPicture loaded;
    ASSERT_EQ(imaging::LoadPictureFile(path, c.boxWidth, c.boxHeight, &loaded), imaging::PictureResult::Ok);
    EXPECT_EQ(loaded.width, c.width) << c.boxWidth << "x" << c.boxHeight;
    EXPECT_EQ(loaded.height, c.height) << c.boxWidth << "x" << c.boxHeight;
    const Bytes pixels(loaded.bits, loaded.bits + static_cast<std::size_t>(loaded.width) * loaded.height * 4);
    ExpectColour(pixels, loaded.width, loaded.width / 2, 2, RGB(255, 0, 0), "top");
    ExpectColour(pixels, loaded.width, loaded.width / 2, loaded.height - 2, RGB(0, 0, 255), "bottom");
  }
  // The general loader takes the same box (the clock skins and the logo box give one).
  imaging::DibImage image;
  ASSERT_TRUE(imaging::LoadImageFile(path, image, 832, 576));
  EXPECT_EQ(image.Width(), 800);
  EXPECT_EQ(image.Height(), 600);
  ASSERT_TRUE(imaging::LoadImageFile(path, image));
  EXPECT_EQ(image.Width(), 1600);
}

}  // namespace
