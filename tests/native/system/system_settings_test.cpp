// The system layer's settings table: the maker's address parts and the downloaded files' keys.
#include "system/core/system_settings.h"

#include <gtest/gtest.h>

#include "native_support/setting_row_checks.h"

namespace {

using testsupport::ExpectRow;

// Each line pairs a row with the section, key and default written out, so a change to the table
// has to be made here too.
TEST(SystemSettings, RowsHaveTheirDefaults) {
  const testsupport::TextRowLine texts[] = {
      {sys::kMakerSchemeSetting, "Hersteller", "schema", "https://"},
      {sys::kMakerDomain1Setting, "Hersteller", "domain1", "brightmoor.example"},
      {sys::kMakerDomain2Setting, "Hersteller", "domain2", "glimmerfall.example"},
  };
  for (const auto& line : texts) ExpectRow(line);
}

// A group has no key of its own, so only section and default can be compared; the file's name
// serves as the key.
TEST(SystemSettings, DownloadsAreKeptPerFile) {
  struct Line {
    const char* section;
    const char* expected;
    int def;
  } groups[] = {
      {sys::kDownloadFlags.section, "Download", sys::kDownloadFlags.def},
      {sys::kDownloadTimes.section, "DownloadInterval", sys::kDownloadTimes.def},
  };
  for (const Line& g : groups) {
    EXPECT_STREQ(g.section, g.expected);
    EXPECT_EQ(g.def, 0) << g.expected;
  }
  EXPECT_STREQ(sys::kDownloadPaths.section, "DownloadPath");
  EXPECT_STREQ(sys::kDownloadCaptions.section, "BilderInfo");
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
  // The same name is then asked for in two groups. They lie in different sections, so the flag
  // reads 1 while the path is still its empty default.
  store.PutString("Download", "Programmlogo", "1");
  EXPECT_EQ(store.Get(sys::kDownloadFlags, "Programmlogo"), 1);
  EXPECT_EQ(store.Get(sys::kDownloadPaths, "Programmlogo"), "");
}

}  // namespace
