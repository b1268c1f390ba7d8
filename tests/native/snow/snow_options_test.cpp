// The snow's settings table: what an empty store gives, how stored values are clamped, and
// that Save writes what Load reads back.
#include "snow/core/snow_options.h"

#include <gtest/gtest.h>

#include "system/core/memory_settings_backend.h"

namespace {

// Both members are built anew for each test, so a test body starts with an empty store. The
// table-driven tests still make their own backend per case, because their cases share keys.
class SnowOptionsTest : public ::testing::Test {
 protected:
  // Comes before the store, which is built from it: members are initialised in declaration order
  // and destroyed in reverse.
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
};

// The raw text goes in unclamped and is read back through the row, so the bounds are seen at work
// on reading: for "cnt", "1" comes back as 3 and "250" as 100.
TEST_F(SnowOptionsTest, IntegerRowsGiveDefaultsAndClamp) {
  struct Case {
    const sys::IntSetting& row;
    // Spelled out beside the row, so that a key renamed in the table fails here; values already
    // stored under the old name would no longer be found.
    const char* key;
    const char* stored;  // nullptr: nothing stored
    int expected;
  } cases[] = {
      {snow::kCountSetting, "cnt", nullptr, 15},    {snow::kCountSetting, "cnt", "1", 3},
      {snow::kCountSetting, "cnt", "250", 100},     {snow::kCountSetting, "cnt", "42", 42},
      {snow::kSpeedSetting, "time", nullptr, 20},   {snow::kSpeedSetting, "time", "5", 10},
      {snow::kSpeedSetting, "time", "101", 100},    {snow::kRunSetting, "run", nullptr, 1},
      {snow::kRunSetting, "run", "7", 2},           {snow::kRunSetting, "run", "-3", 0},
      {snow::kTopmostSetting, "Top", nullptr, 1},   {snow::kTopmostSetting, "Top", "0", 0},
      {snow::kMotionModeSetting, "fall_mode", nullptr, 0},
      {snow::kDeactivationModeSetting, "deak_mode", nullptr, 0},
      {snow::kFullScreenPauseSetting, "vollbild_pause", nullptr, 1},
      {snow::kFullScreenPauseSetting, "vollbild_pause", "0", 0},
      {snow::kSettleSetting, "liegen", nullptr, 0},
      {snow::kSettleSetting, "liegen", "1", 1},
      // The screensaver's flakes: their own default and no bounds.
      {snow::kScreensaverCountSetting, "cnt", nullptr, 10},
      {snow::kScreensaverCountSetting, "cnt", "250", 250},
      {snow::kScreensaverSpeedSetting, "time", "5", 5},
  };
  // A new backend per case: otherwise the "250" of one case would still be there for a later case
  // that expects the default of the same key.
  for (const Case& c : cases) {
    sys::MemorySettingsBackend fresh;
    sys::SettingsValues values{fresh, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
    if (c.stored) values.PutString("Flock", c.key, c.stored);
    EXPECT_STREQ(c.row.section, "Flock");
    EXPECT_STREQ(c.row.key, c.key);
    EXPECT_EQ(values.Get(c.row), c.expected) << c.key << " = " << (c.stored ? c.stored : "(none)");
  }
}

// Text rows have no bounds, only a default. The blank at the end of "15 " belongs to the value and
// has to survive the read.
TEST_F(SnowOptionsTest, TextRowsGiveEachReadersDefault) {
  struct Case {
    const sys::TextSetting& row;
    const char* key;
    const char* def;
  } cases[] = {
      {snow::kRunNameSetting, "run_str", "An"},
      {snow::kMotionNameSetting, "fall_mode_str", "Schneefall"},
      {snow::kDeactivationModeNameSetting, "deak_mode_str", ""},
      {snow::kDeactivationSecondsSetting, "deak_mode_sek", "15 "},
      {snow::kFlakeFileSetting, "Datei", ""},
      // One stored choice, two readers: the desktop snow and the screensaver's flakes.
      {snow::kFlakeSetting, "FLC_NEU", "Flocke 4"},
      {snow::kScreensaverFlakeSetting, "FLC_NEU", "Glaskugel (24)"},
  };
  for (const Case& c : cases) {
    sys::MemorySettingsBackend fresh;
    sys::SettingsValues values{fresh, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
    EXPECT_STREQ(c.row.section, "Flock") << c.key;
    EXPECT_STREQ(c.row.key, c.key);
    EXPECT_EQ(values.Get(c.row), c.def) << c.key;
    // An empty stored value reads as the default too; a stored one as it is.
    values.PutString("Flock", c.key, "");
    EXPECT_EQ(values.Get(c.row), c.def) << c.key;
    values.PutString("Flock", c.key, "Sturm");
    // The reader does not check the text against a list of choices: "Sturm" comes back even for
    // the seconds row.
    EXPECT_EQ(values.Get(c.row), "Sturm") << c.key;
  }
}

// The two halves share the fixture's store, so their order matters: the defaults are read while it
// is still empty, then Save fills it.
TEST_F(SnowOptionsTest, LoadGivesTextDefaultsAndReadsWhatSaveWrote) {
  snow::SnowOptions empty;
  // Preset to a wrong value, to show that Load overwrites the member even when nothing is stored.
  empty.runName = "x";
  empty.Load(store);
  EXPECT_EQ(empty.runName, "An");
  EXPECT_EQ(empty.motionName, "Schneefall");
  EXPECT_EQ(empty.deactivationModeName, "");
  EXPECT_EQ(empty.deactivationSecondsName, "15 ");
  EXPECT_TRUE(empty.fullScreenPause);
  EXPECT_FALSE(empty.settle) << "nothing changes for those who never chose it";
  EXPECT_EQ(store.Get(snow::kFlakeSetting), "Flocke 4");

  snow::SnowOptions saved;
  // Each value set here differs from its row's default, so a member forgotten by Save or Load
  // would show up as that default. 33 and 44 lie inside the bounds and pass the clamp unchanged.
  saved.count = 33;
  saved.speed = 44;
  saved.topmost = false;
  saved.run = 2;
  saved.runName = "Wellen";
  saved.motionName = "Sturm";
  saved.deactivationModeName = "Maus";
  saved.deactivationSecondsName = "30 Sek ";
  saved.fullScreenPause = false;
  saved.settle = true;
  saved.Save(store);
  // The stored text is checked by key as well: a wrong key used alike in Save and Load would
  // survive the round trip unnoticed. Flags are stored as "0" and "1".
  EXPECT_EQ(store.GetString("Flock", "cnt", ""), "33");
  EXPECT_EQ(store.GetString("Flock", "time", ""), "44");
  EXPECT_EQ(store.GetString("Flock", "deak_mode_sek", ""), "30 Sek ");
  EXPECT_EQ(store.GetString("Flock", "vollbild_pause", ""), "0");
  EXPECT_EQ(store.GetString("Flock", "liegen", ""), "1");
  // A separate object, so the values can only have come from the store.
  snow::SnowOptions loaded;
  loaded.Load(store);
  EXPECT_EQ(loaded.count, 33);
  EXPECT_EQ(loaded.speed, 44);
  EXPECT_FALSE(loaded.topmost);
  EXPECT_EQ(loaded.run, 2);
  EXPECT_EQ(loaded.runName, "Wellen");
  EXPECT_EQ(loaded.motionName, "Sturm");
  EXPECT_EQ(loaded.deactivationModeName, "Maus");
  EXPECT_EQ(loaded.deactivationSecondsName, "30 Sek ");
  EXPECT_FALSE(loaded.fullScreenPause);
  EXPECT_TRUE(loaded.settle);
}

}  // namespace
