// The clock's settings table: defaults of an empty store, a clock's own section, values not
// stored keeping what the clock has, and Save writing what Load reads back.
#include "clock/core/clock_options.h"

#include <gtest/gtest.h>

#include "system/core/memory_settings_backend.h"

namespace {

// The store is built on the backend, so the backend has to be declared first: members are
// constructed in declaration order. GoogleTest makes a new fixture for each test, so values stored
// by one test do not reach the next.
class ClockOptionsTest : public ::testing::Test {
 protected:
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
};

TEST_F(ClockOptionsTest, RowsGiveTheirDefaultsUnclamped) {
  struct Case {
    const sys::IntSetting& row;
    const char* section;
    const char* key;
    int def;
  } cases[] = {
      {clk::kCentreXSetting, "Desktopuhr", "x", -1},      {clk::kCentreYSetting, "Desktopuhr", "y", -1},
      {clk::kWidthSetting, "Desktopuhr", "cx", 192},      {clk::kHeightSetting, "Desktopuhr", "cy", 192},
      {clk::kShowSekSetting, "Desktopuhr", "show_sek", 1}, {clk::kShowZbSetting, "Desktopuhr", "show_zb", 1},
      {clk::kTrBgSetting, "Desktopuhr", "TR_BG", 255},    {clk::kTrZbSetting, "Desktopuhr", "TR_ZB", 255},
      {clk::kShownSetting, "Uhr", "Show", 0},             {clk::kFixedSetting, "Uhr", "fix", 0},
      {clk::kTopmostSetting, "Uhr", "Top", 1},
      {clk::kHandColourSetting, "UHR", "ZeigerFarbe", 0xFFFFFF}, {clk::kHandShadowSetting, "UHR", "Scatten", 1},
      {clk::kFaceSizeSetting, "UHR", "CX", 250 + 250 * 65536},  {clk::kFaceCentreSetting, "UHR", "Pos", 0},
      {clk::kExportIndexSetting, "List", "ExportIndex", 1},
  };
  for (const Case& c : cases) {
    // A store of its own for each row keeps the 9999 and -7 written below from turning up as
    // another row's value.
    sys::MemorySettingsBackend fresh;
    sys::SettingsValues values{fresh, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
    // The comparison is case-sensitive, so the sections "Uhr" and "UHR" count as different names
    // here.
    EXPECT_STREQ(c.row.section, c.section) << c.key;
    EXPECT_STREQ(c.row.key, c.key);
    // Has to come before the first PutString: while the store is empty, the value can come from
    // the row's default alone.
    EXPECT_EQ(values.Get(c.row), c.def) << c.key;
    // Stored values are taken as they are: the clock raises small sizes itself.
    values.PutString(c.section, c.key, "9999");
    EXPECT_EQ(values.Get(c.row), 9999) << c.key;
    values.PutString(c.section, c.key, "-7");
    EXPECT_EQ(values.Get(c.row), -7) << c.key;
  }
  EXPECT_EQ(clk::PictureUseKey(2), "Uhrzeiger_use");
}

TEST_F(ClockOptionsTest, PictureRowsNameTheirRole) {
  struct Case {
    int role;
    const char* path;
    const char* use;
    const char* download;
  } cases[] = {
      {0, "Hintergrund", "Hintergrund_use", "Desktopuhr Hintergrund"},
      {1, "Ziffernblatt", "Ziffernblatt_use", "Desktopuhr Ziffernblatt"},
      {2, "Uhrzeiger", "Uhrzeiger_use", "Desktopuhr Uhrzeiger"},
      {3, "Minutenzeiger", "Minutenzeiger_use", "Desktopuhr Minutenzeiger"},
      {4, "Sekundenzeiger", "Sekundenzeiger_use", "Desktopuhr Sekundenzeiger"},
  };
  for (const Case& c : cases) {
    const sys::TextSetting path = clk::PicturePathSetting(c.role);
    const sys::IntSetting use = clk::PictureUseSetting(c.role);
    EXPECT_STREQ(path.section, "Desktopuhr");
    EXPECT_STREQ(path.key, c.path);
    EXPECT_STREQ(path.def, "");
    EXPECT_STREQ(use.section, "Desktopuhr");
    EXPECT_STREQ(use.key, c.use);
    // Nothing has been stored yet, so this 0 is the row's default.
    EXPECT_EQ(store.Get(use), 0) << c.use;
    EXPECT_EQ(clk::DownloadFlagKey(c.role), c.download);
  }
  // Another clock's section, with the value in use as the default of a missing key.
  const std::string own = "Eigene";
  store.PutInt(own, "Uhrzeiger_use", 1);
  // InSection keeps the key and swaps the section. The stored 1 wins over the passed 0.
  EXPECT_EQ(store.GetOr(clk::InSection(clk::PictureUseSetting(2), own), 0), 1);
  // No path is stored in this section, so the passed "alt.png" comes back and not the row's own
  // empty default.
  EXPECT_EQ(store.GetOr(clk::InSection(clk::PicturePathSetting(2), own), "alt.png"), "alt.png");
}

TEST_F(ClockOptionsTest, LoadKeepsWhatIsNotStoredAndReadsWhatSaveWrote) {
  clk::ClockOptions options;
  // Differs from the row's default of 255, so a Load that fell back to the table for a missing key
  // would show up as 255.
  options.trBg = 100;
  store.PutInt("Eigene", "TR_ZB", 130);
  store.PutInt("Eigene", "x", 400);
  // The last argument decides whether the placement is read too. With false the stored x of 400 is
  // passed over, while TR_ZB is still taken.
  options.Load(store, "Eigene", false);
  EXPECT_EQ(options.trBg, 100);
  EXPECT_EQ(options.trZb, 130);
  EXPECT_EQ(options.centreX, -1);  // placement not read
  options.Load(store, "Eigene", true);
  EXPECT_EQ(options.centreX, 400);
  // No cx is stored in this section, so the width the object already had survives.
  EXPECT_EQ(options.width, 192);

  options.centreY = 300;
  options.width = options.height = 256;
  options.showSek = false;
  // Goes to another section than the one loaded from. The 100 in trBg was never stored before, so
  // finding it there afterwards proves that Save writes the values in memory.
  options.Save(store, "Desktopuhr");
  EXPECT_EQ(store.GetString("Desktopuhr", "TR_BG", ""), "100");
  EXPECT_EQ(store.GetString("Desktopuhr", "show_sek", "none"), "none");  // Save leaves the parts alone
  // A fresh object starts from the defaults. The values checked below all differ from those, so
  // they must have come through the store.
  clk::ClockOptions loaded;
  loaded.Load(store, "Desktopuhr", true);
  EXPECT_EQ(loaded.centreX, 400);
  EXPECT_EQ(loaded.centreY, 300);
  EXPECT_EQ(loaded.width, 256);
  EXPECT_EQ(loaded.trZb, 130);

  clk::ClockWindowOptions window;
  window.Load(store);
  EXPECT_FALSE(window.shown);
  EXPECT_FALSE(window.fixed);
  EXPECT_TRUE(window.topmost);
  // Every flag is turned against the default just checked, so a flag that Save or Load left out
  // would show its old value in the second object.
  window.shown = window.fixed = true;
  window.topmost = false;
  window.Save(store);
  clk::ClockWindowOptions again;
  again.Load(store);
  EXPECT_TRUE(again.shown);
  EXPECT_TRUE(again.fixed);
  EXPECT_FALSE(again.topmost);
}

}  // namespace
