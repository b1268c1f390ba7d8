/*
 * Checks how pictures are read from files and from built-in resources, down to exact bytes where
 * the format is lossless. File tests go mostly through the general loader into a DibImage, while
 * the resource tests use the PNG reader directly. The two differ on failure: the image keeps its
 * earlier picture, but the reader is left empty. They also differ in pixel format, premultiplied
 * in the image and straight in the reader.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "imaging/dib_image.h"
#include "imaging/load_image.h"
#include "imaging/picture_file.h"
#include "imaging/png_reader.h"
#include "imaging/imaging_fixtures.h"
#include "support/pictures.h"
#include "support/temp_files.h"
#include "support/imaging_test_ids.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using imagingtest::Fixture;

// The PNG reader refuses the file while the general loader accepts it, so the content decides and
// not the extension.
TEST(ImagingLoad, JpegNamedPngIsReadAsJpeg) {
  const std::string path = Fixture("photo_named.png");
  imaging::PngReader png;
  EXPECT_FALSE(png.ReadFile(path));

  imaging::DibImage image;
  ASSERT_TRUE(imaging::LoadImageFile(path, image));
  ASSERT_EQ(image.Width(), 8);
  ASSERT_EQ(image.Height(), 8);
  const Bytes pixels = image.ReadPixels();
  ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
  // Pixel (4, 4) of the 8 x 8 picture starts at byte (4 * 8 + 4) * 4 = 144. Bytes run blue, green,
  // red, alpha, so red is at index 2.
  const std::uint8_t* centre = &pixels[(4 * 8 + 4) * 4];
  // JPEG is lossy: the fixture's (200, 40, 40) within a few steps.
  EXPECT_NEAR(centre[2], 200, 6);
  EXPECT_NEAR(centre[1], 40, 6);
  EXPECT_NEAR(centre[0], 40, 6);
}

TEST(ImagingLoad, BmpKeepsItsColoursWithAlphaZero) {
  testsupport::TempFiles files;
  const std::string path = files.Write("glimmerfall_imaging.bmp", testsupport::BmpRow({10, 20, 30, 200, 100, 50, 0, 0, 0}));
  imaging::DibImage image;
  ASSERT_TRUE(imaging::LoadImageFile(path, image));
  ASSERT_EQ(image.Width(), 3);
  ASSERT_EQ(image.Height(), 1);
  // The triple (10, 20, 30) comes back as 30, 20, 10, 0. A 24-bit BMP has no alpha, and the
  // colours must not be multiplied by that 0 or the whole picture would turn black.
  EXPECT_EQ(image.ReadPixels(), (Bytes{30, 20, 10, 0, 50, 100, 200, 0, 0, 0, 0, 0}));
}

TEST(ImagingLoad, PngPixelsArePremultiplied) {
  imaging::DibImage image;
  ASSERT_TRUE(imaging::LoadImageFile(Fixture("grey_alpha.png"), image));
  // Premultiplying scales each colour by alpha / 255: a value of 100 at alpha 128, for example,
  // becomes about 50.
  EXPECT_EQ(image.ReadPixels(), (Bytes{50, 50, 50, 128}));
}

TEST(ImagingLoad, FailedLoadKeepsThePreviousPicture) {
  testsupport::TempFiles files;
  const std::string text = files.Write("glimmerfall_imaging.txt", "no picture in here");
  imaging::DibImage image;
  ASSERT_TRUE(imaging::LoadImageFile(Fixture("grey_alpha.png"), image));
  const HBITMAP before = image.Source();
  // Three kinds of failure: a file that is no picture, a file that does not exist, and an empty
  // path.
  for (const std::string& path : {text, Fixture("missing.png"), std::string()}) {
    EXPECT_FALSE(imaging::LoadImageFile(path, image)) << path;
    EXPECT_EQ(image.Source(), before) << path;
  }
  // An unchanged handle alone would not show that the bitmap had been drawn over, so the pixels
  // are compared too.
  EXPECT_EQ(image.ReadPixels(), (Bytes{50, 50, 50, 128}));
}

TEST(ImagingLoad, PictureOverThePixelBudgetIsRefusedAndKeepsThePrevious) {
  const std::string huge = std::string(GLIMMERFALL_FIXTURES) + "/imaging/transparent_16384.png";
  imaging::DibImage image;
  ASSERT_TRUE(imaging::LoadImageFile(Fixture("grey_alpha.png"), image));
  const HBITMAP before = image.Source();
  EXPECT_FALSE(imaging::LoadImageFile(huge, image));
  EXPECT_EQ(image.Source(), before);
  EXPECT_FALSE(imaging::IsLoadableImage(huge));
  imaging::PictureFile picture;
  EXPECT_FALSE(picture.Load(huge)) << "PNG is not handed to the system decoder";
}

TEST(ImagingLoad, LoadableAndExistingFiles) {
  testsupport::TempFiles files;
  const std::string bmp = files.Write("glimmerfall_imaging.bmp", testsupport::BmpRow({1, 2, 3}));
  const std::string text = files.Write("glimmerfall_imaging.txt", "no picture in here");
  // Exists but holds no picture, which separates the two questions asked of each path below.
  const struct {
    std::string path;
    bool loadable;
    bool exists;
  } cases[] = {
      {Fixture("grey_alpha.png"), true, true},
      {Fixture("photo_named.png"), true, true},
      {bmp, true, true},
      {text, false, true},
      {Fixture("missing.png"), false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(imaging::IsLoadableImage(c.path), c.loadable) << c.path;
    EXPECT_EQ(imaging::FileExists(c.path), c.exists) << c.path;
  }
}

TEST(ImagingLoad, PictureFileSizeAndRender) {
  testsupport::TempFiles files;
  const std::string bmp = files.Write("glimmerfall_imaging.bmp", testsupport::BmpRow({255, 0, 0, 0, 0, 255}));
  imaging::PictureFile picture;
  EXPECT_FALSE(picture.Load(""));
  // A failed load leaves an object that can still be asked for its size and answers 0.
  EXPECT_EQ(picture.SizeInPixels().cx, 0);
  ASSERT_TRUE(picture.Load(bmp));
  EXPECT_EQ(picture.SizeInPixels().cx, 2);
  EXPECT_EQ(picture.SizeInPixels().cy, 1);
  // Rounded to the nearest pixel: 39 HIMETRIC are 1.47 pixels at 96 dpi, 40 are 1.51.
  EXPECT_EQ(imaging::HimetricToPixels(39, 96), 1);
  EXPECT_EQ(imaging::HimetricToPixels(40, 96), 2);
  // 2540 HIMETRIC units are one inch, so the result equals the dpi.
  EXPECT_EQ(imaging::HimetricToPixels(2540, 120), 120);
}

TEST(PngReaderResource, ReadsABuiltInPicture) {
  imaging::PngReader reader;
  ASSERT_TRUE(reader.ReadResource(IDR_IMAGING_TEST_PNG, "PNG"));
  ASSERT_EQ(reader.Width(), 2);
  ASSERT_EQ(reader.Height(), 2);
  // The reader returns straight alpha: the second pixel keeps green at 255 under alpha 128, and
  // the third keeps its blue under alpha 0.
  EXPECT_EQ(Bytes(reader.Pixels(), reader.Pixels() + 16),
            (Bytes{0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0, 30, 20, 10, 255}));
}

TEST(PngReaderResource, MissingResourceIsAFailure) {
  imaging::PngReader reader;
  // A successful read comes first, so the null pointer and zero width below prove that a failure
  // clears the old picture.
  ASSERT_TRUE(reader.ReadResource(IDR_IMAGING_TEST_PNG, "PNG"));
  EXPECT_FALSE(reader.ReadResource(IDR_IMAGING_TEST_PNG + 1, "PNG"));
  EXPECT_EQ(reader.Pixels(), nullptr);
  EXPECT_EQ(reader.Width(), 0);
  // The id exists, but under another resource type; both must match.
  EXPECT_FALSE(reader.ReadResource(IDR_IMAGING_TEST_PNG, "RCDATA"));
}

}  // namespace
