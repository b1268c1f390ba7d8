// What a package carries: the sender's texts with the dialog's defaults and the keys the
// receiver keeps them under, and the values copied as they are, each where its owner keeps it.
#include "package/core/carried_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native_support/setting_row_checks.h"

namespace {

using testsupport::ExpectRow;

// Fixes section, key and default of each text, because a changed key would lose texts already
// stored and a changed default would show in the dialog.
TEST(CarriedSettings, SenderTextsHaveTheDialogsDefaults) {
  // The sent texts have defaults, except for the ticker. The received ones are empty until a
  // package brings them.
  const testsupport::TextRowLine texts[] = {
      {package::kSenderNameSetting, "FüerFreunde", "s1", "Anton Anonym"},
      {package::kSenderHomepageSetting, "FüerFreunde", "s2", "Keine"},
      {package::kSenderThemeSetting, "FüerFreunde", "s3", "für dein Desktop"},
      {package::kSenderMessageSetting, "FüerFreunde", "s4",
       "Hallo ...,\r\n\r\nIch habe dieses nette Programm für dich individuell angepasst.\r\n"
       ".............................\r\n\r\nViel Spaß damit !"},
      {package::kSenderTickerSetting, "FüerFreunde", "s5", ""},
      {package::kReceivedNameSetting, "FüerFreunde", "s1IN", ""},
      {package::kReceivedHomepageSetting, "FüerFreunde", "s2IN", ""},
      {package::kReceivedThemeSetting, "FüerFreunde", "s3IN", ""},
      {package::kReceivedMessageSetting, "FüerFreunde", "s4IN", ""},
      {package::kReceivedTickerSetting, "FüerFreunde", "s5IN", ""},
  };
  for (const auto& line : texts) ExpectRow(line);
  // Each received key is the sent key with "IN" added, s1 and s1IN for example. Both share a
  // section, so the suffix keeps a received text from overwriting the receiver's own.
  for (const package::CarriedText& t : package::kCarriedTexts)
    EXPECT_EQ(std::string(t.sent.key) + "IN", t.received.key);
}

// Turns the keys into "section/key" strings, so that a mismatch prints readable names.
std::vector<std::string> Names(const sys::SettingKey* keys, std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back(std::string(keys[i].section) + "/" + keys[i].key);
  return names;
}

// Takes the length from the array type, so the count cannot drift from the table when a key is
// added.
template <std::size_t N>
std::vector<std::string> Names(const sys::SettingKey (&keys)[N]) {
  return Names(keys, N);
}

// Whole vectors are compared: a key added, removed or moved makes the test fail. A deliberate
// change to a table has to be repeated here.
TEST(CarriedSettings, CopiedValuesInTheirOrder) {
  EXPECT_EQ(Names(package::kCarriedClockValues),
            (std::vector<std::string>{"Desktopuhr/cx", "Desktopuhr/cy", "Desktopuhr/TR_ZB", "Desktopuhr/TR_BG",
                                      "Desktopuhr/show_sek", "Desktopuhr/Show", "Desktopuhr/Top", "Uhr/Show",
                                      "Uhr/Top", "Uhr/fix"}));
  EXPECT_EQ(Names(package::kCarriedSaverValues), (std::vector<std::string>{"BSS/Bildertausch", "BSS/t_mode"}));
  EXPECT_EQ(Names(package::kCollectedOnlyValues), (std::vector<std::string>{"BSS/Bilder", "List/Bilder"}));
  EXPECT_EQ(Names(package::kCarriedSnowValues),
            (std::vector<std::string>{"Flock/FLC_NEU", "Flock/run", "Flock/run_str", "Flock/fall_mode",
                                      "Flock/fall_mode_str", "Flock/time", "Flock/cnt"}));
  // The same limits that the planned settings are held to: 30 for Flock/time and 10 for Flock/cnt.
  EXPECT_EQ(package::kReceivedSnowSpeedLimit, 30);
  EXPECT_EQ(package::kReceivedSnowCountLimit, 10);
}

TEST(CarriedSettings, PictureUseTravelsAsTextNotUsedWhenMissing) {
  const sys::TextSetting use = package::CarriedPictureUse(4);
  EXPECT_STREQ(use.section, "Desktopuhr");
  EXPECT_STREQ(use.key, "Sekundenzeiger_use");
  // Kept in memory and empty at first, so the first read shows the default.
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
  EXPECT_EQ(store.Get(use), "0");
  store.PutString("Desktopuhr", "Sekundenzeiger_use", " 1");
  // The leading blank survives. Reading the value as a number and writing it back would lose it,
  // so it has to stay text all the way.
  EXPECT_EQ(store.Get(use), " 1");
}

}  // namespace
