// The picture boxes' settings: the dropped logo, and the key of a downloaded one.
#include "imaging/core/imaging_settings.h"

#include <gtest/gtest.h>

#include "native_support/setting_row_checks.h"
#include "system/core/system_settings.h"

namespace {

TEST(ImagingSettings, LogoRowAndDownloadKey) {
  testsupport::ExpectRow(testsupport::TextRowLine{imaging::kLogoSetting, "Start", "Logo", ""});
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
  store.PutString("DownloadPath", "Programmlogo", "C:\\Temp\\logo.png");
  EXPECT_EQ(store.Get(sys::kDownloadPaths, imaging::kLogoDownloadKey), "C:\\Temp\\logo.png");
}

}  // namespace
