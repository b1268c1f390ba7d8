// The settings store's rules over the in-memory backend: defaults, integer text, clamping,
// the mirror, and the file mode.
#include "system/core/settings_values.h"

#include <gtest/gtest.h>

#include "system/core/memory_settings_backend.h"

namespace {

const char* const kPath = "Software\\Brightmoor\\Glimmerfall";
const char* const kMirror = "Glimmerfall.ini";

// The store keeps using the backend, so tests can change or inspect the backend directly and see
// the effect through the store.
class SettingsValuesTest : public ::testing::Test {
 protected:
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, kPath, kMirror};
};

// Leading white space and one sign are accepted, then digits up to the first other character:
// "0x10" stops at the x and gives 0. Numbers too large stop at the int limits. The lowest is
// written as -2147483647 - 1 because 2147483648 does not fit an int.
TEST(SettingsAtoi, FollowsTheRuntimesAtoi) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"15", 15},          {"  42", 42},  {"\t-7x", -7}, {"+3", 3},     {"abc", 0}, {"", 0},
      {"12abc", 12},       {"- 5", 0},    {"0x10", 0},   {"1023 ", 1023},
      {"99999999999", 2147483647},        {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(sys::AtoiValue(c.text), c.value) << '"' << c.text << '"';
}

// The order is default, conversion, clamp. Only a missing or empty value takes the default; "abc"
// counts as stored, becomes 0 and is then raised to 3.
TEST_F(SettingsValuesTest, GetIntCases) {
  struct Case {
    const char* stored;  // nullptr: nothing stored
    int def, lower, upper;
    int expected;
  } cases[] = {
      {nullptr, 15, 3, 100, 15},   // empty registry: the default
      {"250", 15, 3, 100, 100},    // clamped down to the upper bound
      {"abc", 15, 3, 100, 3},      // atoi gives 0, clamped up
      {"abc", 15, -1, -1, 0},      // no bounds: atoi as it is
      {"", 15, 3, 100, 15},        // an empty value reads as the default
      {"-20", 15, -1, 100, -20},   // one bound of -1 already means no clamping
      {" 50", 15, 3, 100, 50},
      {nullptr, 500, 3, 100, 100}, // the default is clamped too
  };
  for (const Case& c : cases) {
    // Written past the store, straight into the registry, so PutString has no part in the result.
    if (c.stored) backend.WriteRegistryString(store.SectionKey("Flock"), "cnt", c.stored);
    EXPECT_EQ(store.GetInt("Flock", "cnt", c.def, c.lower, c.upper), c.expected)
        << (c.stored ? c.stored : "(none)") << " bounds " << c.lower << ".." << c.upper;
    // The cases share one backend, and a leftover value would spoil the next case that expects
    // nothing stored.
    backend.DeleteRegistryValue(store.SectionKey("Flock"), "cnt");
  }
}

TEST_F(SettingsValuesTest, PutWritesRegistrySubkeyAndMirror) {
  EXPECT_TRUE(store.PutString("Werte", "Starte mit", "1023"));
  EXPECT_EQ(store.GetString("Werte", "Starte mit", "0"), "1023");
  std::string raw;
  // The key is written out in full here instead of using SectionKey, so that the layout itself,
  // the section as a subkey of the path, is checked.
  ASSERT_TRUE(backend.ReadRegistryString("Software\\Brightmoor\\Glimmerfall\\Werte", "Starte mit", raw));
  EXPECT_EQ(raw, "1023");
  EXPECT_EQ(backend.ReadIniString(kMirror, "Werte", "Starte mit", ""), "1023");

  EXPECT_TRUE(store.PutInt("Flock", "cnt", -12));
  EXPECT_EQ(backend.ReadIniString(kMirror, "Flock", "cnt", ""), "-12");
  // Bounds of -1 switch the clamp off, otherwise -12 could not come back.
  EXPECT_EQ(store.GetInt("Flock", "cnt", 0, -1, -1), -12);
  // Sections compare without regard to case.
  EXPECT_EQ(store.GetString("FLOCK", "cnt", ""), "-12");
}

TEST_F(SettingsValuesTest, MirrorIsNeverReadInRegistryMode) {
  backend.SetIniString(kMirror, "Uhr", "size", "300");
  EXPECT_EQ(store.GetString("Uhr", "size", "128"), "128");
}

// Every put tries both places, but its result speaks for the mirror alone: true does not prove
// that the registry took the value, and false does not mean it was lost.
TEST_F(SettingsValuesTest, WriteResultIsTheMirrorsAndRegistryFailureIsIgnored) {
  backend.FailRegistryWrites(true);
  EXPECT_TRUE(store.PutString("Ticker", "m_speed", "40"));
  EXPECT_TRUE(backend.HasIniString(kMirror, "Ticker", "m_speed"));
  EXPECT_FALSE(backend.HasRegistryValue(store.SectionKey("Ticker"), "m_speed"));

  backend.FailRegistryWrites(false);
  backend.FailIniWrites(true);
  EXPECT_FALSE(store.PutString("Ticker", "m_speed", "41"));
  EXPECT_EQ(store.GetString("Ticker", "m_speed", ""), "41");  // the registry write still happened
}

TEST_F(SettingsValuesTest, DeleteValueLeavesTheMirror) {
  store.PutString("Uhr", "x", "5");
  // The result is a status with 0 for success, not a bool.
  EXPECT_EQ(store.DeleteValue("Uhr", "x"), 0);
  EXPECT_EQ(store.GetString("Uhr", "x", "d"), "d");
  // The copy in the mirror does no harm to later reads, which in registry mode do not look there.
  EXPECT_TRUE(backend.HasIniString(kMirror, "Uhr", "x"));
  EXPECT_NE(store.DeleteValue("Uhr", "x"), 0);  // gone already
}

TEST_F(SettingsValuesTest, FileModeReadsOnlyTheFileAndWritesStillGoToRegistry) {
  store.PutString("Flock", "cnt", "40");
  backend.SetIniString("C:\\pkg\\settings.ini", "Flock", "speed", "7");

  // This is a different file from the mirror, so the "cnt" of 40 put above is not found in it.
  store.UseReadFile(true, "C:\\pkg\\settings.ini");
  EXPECT_TRUE(store.FileMode());
  EXPECT_EQ(store.GetString("Flock", "speed", "1"), "7");
  EXPECT_EQ(store.GetInt("Flock", "cnt", 15, 3, 100), 15);  // the registry holds 40, the file nothing

  EXPECT_TRUE(store.PutString("Flock", "speed", "9"));
  EXPECT_EQ(store.GetString("Flock", "speed", "1"), "7");  // still read from the file

  store.UseReadFile(false, "ignored");
  // Switching off also drops the path given with it, and the 9 written in the meantime becomes
  // visible.
  EXPECT_FALSE(store.FileMode());
  EXPECT_EQ(store.ReadFilePath(), "");
  EXPECT_EQ(store.GetString("Flock", "speed", "1"), "9");
  EXPECT_EQ(store.GetInt("Flock", "cnt", 15, 3, 100), 40);
}

// The same long text lies in both places, so the difference in length comes from the way of
// reading. One character of the buffer goes to the terminating zero.
TEST_F(SettingsValuesTest, FileModeValuesAreCutToTheProfileBuffer) {
  const std::string longText(5000, 'a');
  backend.SetIniString("pkg.ini", "Text", "t", longText);
  store.PutString("Text", "t", longText);
  store.UseReadFile(true, "pkg.ini");
  EXPECT_EQ(store.GetString("Text", "t", "").size(), sys::SettingsBackend::kIniBufferSize - 1);
  store.UseReadFile(false, "");
  EXPECT_EQ(store.GetString("Text", "t", ""), longText);  // registry values are read whole
}

TEST_F(SettingsValuesTest, EmptyRegistryPathWritesOnlyTheMirror) {
  sys::SettingsValues pathless(backend, "", kMirror);
  EXPECT_TRUE(pathless.PutString("Werte", "a", "1"));
  // "\\Werte" is the key that would result from joining the empty path and the section.
  EXPECT_FALSE(backend.HasRegistryValue("\\Werte", "a"));
  EXPECT_TRUE(backend.HasIniString(kMirror, "Werte", "a"));
}

}  // namespace

namespace {

// A group's key is the caller's; its default and bounds are the group's. A row read with the
// reader's own default still clamps.
TEST_F(SettingsValuesTest, GroupsTakeTheCallersKeyAndRowsTheReadersDefault) {
  // After the section come default, lower and upper bound. The -1 pair leaves 1234567 whole, while
  // the 0 to 1 of the flags turns a stored 5 into 1.
  constexpr sys::IntSettingGroup kTimes{"DownloadInterval", 0, -1, -1};
  constexpr sys::IntSettingGroup kFlags{"Download", 0, 0, 1};
  constexpr sys::TextSettingGroup kPaths{"DownloadPath", "leer"};
  constexpr sys::IntSetting kHeight{"DockBar", "CY", 22, 20, 64};
  EXPECT_EQ(store.Get(kTimes, "a.txt"), 0);
  EXPECT_TRUE(store.Put(kTimes, "a.txt", 1234567));
  EXPECT_EQ(store.GetString("DownloadInterval", "a.txt", ""), "1234567");
  EXPECT_EQ(store.Get(kTimes, "a.txt"), 1234567);
  store.PutString("Download", "Bilder", "5");
  EXPECT_EQ(store.Get(kFlags, "Bilder"), 1);
  EXPECT_EQ(store.Get(kPaths, "x"), "leer");
  EXPECT_TRUE(store.Put(kPaths, "x", "C:\\x.png"));
  EXPECT_TRUE(backend.HasIniString(kMirror, "DownloadPath", "x"));
  // Delete takes the group and key as Get does, and the group's default shows again afterwards.
  EXPECT_EQ(store.Delete(kPaths, "x"), 0);
  EXPECT_EQ(store.Get(kPaths, "x"), "leer");

  EXPECT_EQ(store.GetOr(kHeight, 30), 30);
  // The reader's 90 takes the place of the row's 22, but the row's upper bound still cuts it to
  // 64.
  EXPECT_EQ(store.GetOr(kHeight, 90), 64);
  store.PutInt("DockBar", "CY", 5);
  // A stored value goes before the reader's default: 5 is used, not 30, and is raised to the lower
  // bound 20.
  EXPECT_EQ(store.GetOr(kHeight, 30), 20);
  constexpr sys::TextSetting kName{"Werte", "n", "d"};
  EXPECT_EQ(store.GetOr(kName, "eigen"), "eigen");
}

}  // namespace
