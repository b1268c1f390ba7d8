// The screensaver's settings table: each row where the program keeps it, with its default and
// bounds, and the keys of the picture lists.
#include "screensaver/core/screensaver_settings.h"

#include <gtest/gtest.h>

#include "native_support/setting_row_checks.h"

namespace {

using testsupport::ExpectRow;

// The key "Bilder" occurs twice, for the user's own pictures in "BSS" and the downloaded ones in
// "Download", so the section alone tells the two counts apart. "Bildinfo" shares the section "BS"
// with the picture paths.
TEST(ScreensaverSettings, RowsHaveTheirDefaults) {
  const testsupport::IntRowLine ints[] = {
      {screensaver::kFlakesOnSetting, "BSS", "bs_flock", 1, -1, -1},
      {screensaver::kClockOnSetting, "BSS", "bs_uhr", 1, -1, -1},
      {screensaver::kTickerOnSetting, "BSS", "bs_ticker", 0, -1, -1},
      {screensaver::kRandomOrderSetting, "BSS", "bs_bg_img", 1, -1, -1},
      {screensaver::kFrameOnSetting, "BSS", "bs_bg_img_rahmen", 1, -1, -1},
      {screensaver::kUseFolderSetting, "BSS", "UseImgFolder", 0, -1, -1},
      {screensaver::kIntervalSetting, "BSS", "Bildertausch", 2, -1, -1},
      {screensaver::kPictureCountSetting, "BSS", "Bilder", 0, -1, -1},
      {screensaver::kCaptionsOnSetting, "BS", "Bildinfo", 0, -1, -1},
      {screensaver::kDownloadedPictureCountSetting, "Download", "Bilder", 0, -1, -1},
  };
  for (const auto& line : ints) ExpectRow(line);
  ExpectRow(testsupport::TextRowLine{screensaver::kFolderSetting, "BSS", "ImgFolder", ""});
}

// A picture's path and caption use the same key, "Bild" plus the number, and differ just in their
// section, so both must be written under the same number.
TEST(ScreensaverSettings, PicturesAreKeptUnderTheirNumber) {
  EXPECT_STREQ(screensaver::kPicturePaths.section, "BS");
  EXPECT_STREQ(screensaver::kPictureCaptions.section, "BSTXT");
  EXPECT_EQ(screensaver::PictureKey(0), "Bild0");
  EXPECT_EQ(screensaver::PictureKey(32), "Bild32");
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
  // A path that was never stored reads as empty text.
  EXPECT_EQ(store.Get(screensaver::kPicturePaths, "Bild3"), "");
  store.Put(screensaver::kPictureCaptions, screensaver::PictureKey(3), "Winter");
  // Reading back with the plain section and key shows where the typed setting really wrote.
  EXPECT_EQ(store.GetString("BSTXT", "Bild3", ""), "Winter");
}

}  // namespace
