// The settings store on the real registry and the real INI mirror.
#include "system/settings_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/settings_sandbox.h"
#include "system/core/settings_batch.h"

namespace {

using testsupport::SettingsSandbox;

// Checks the settings store, the registry helpers below it and the batch on the registry and the
// INI mirror. Values go in through Settings() or a SettingsBatch and are checked both through the
// store and by direct registry and profile calls, so an error shared by the store's writing and
// reading still shows. Writes reach both places, whereas reads never fall back to the mirror and
// leave the registry only while a read file is set. Cases that write create a SettingsSandbox
// first, because the store is shared by the whole process.
std::string SectionKey(const std::string& section) { return sys::RegistryPath() + "\\" + section; }

TEST(SettingsStore, RegistryPathIsBelowTheMaker) {
  EXPECT_EQ(sys::RegistryPath(), "Software\\Brightmoor\\Glimmerfall");
}

TEST(SettingsStore, GetIntCasesOnTheRegistry) {
  SettingsSandbox sandbox;
  // With default 15: no value gives 15, "250" is cut to the upper bound 100, and "abc" counts as 0
  // and is raised to 3. With both bounds at -1 the 0 stays, so that pair means no limits. An empty
  // text gives the default, not 0.
  struct Case {
    const char* stored;
    int lower, upper, expected;
  } cases[] = {
      {nullptr, 3, 100, 15}, {"250", 3, 100, 100}, {"abc", 3, 100, 3}, {"abc", -1, -1, 0}, {"", 3, 100, 15},
  };
  for (const Case& c : cases) {
    // Each row starts without a value, otherwise the first could meet an older one and later rows
    // the text before them. The result does not matter, as there may be nothing to delete.
    sys::Settings().DeleteValue("Flock", "cnt");
    if (c.stored) {
      ASSERT_TRUE(sys::Settings().PutString("Flock", "cnt", c.stored));
    }
    EXPECT_EQ(sys::Settings().GetInt("Flock", "cnt", 15, c.lower, c.upper), c.expected)
        << (c.stored ? c.stored : "(none)");
  }
}

TEST(SettingsStore, WriteGoesToRegistryAsStringWithZeroAndToTheMirror) {
  SettingsSandbox sandbox;
  ASSERT_TRUE(sys::Settings().PutString("Werte", "Starte mit", "1023"));
  EXPECT_EQ(sys::Settings().GetString("Werte", "Starte mit", "0"), "1023");

  DWORD type = 0, bytes = 0;
  char data[16] = {};
  // Goes in as the room in `data` and comes out as the stored size.
  bytes = sizeof data;
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey("Werte").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(::RegQueryValueExA(key, "Starte mit", nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes),
            ERROR_SUCCESS);
  ::RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(bytes, 5u);  // "1023" and its zero
  EXPECT_EQ(sys::RegValueSize(HKEY_CURRENT_USER, SectionKey("Werte"), "Starte mit"), 5u);

  const std::string mirror = SettingsSandbox::MirrorText();
  // The key is searched from its section header on, so an equal line in an earlier section cannot
  // satisfy the check.
  const size_t section = mirror.find("[Werte]");
  ASSERT_NE(section, std::string::npos) << mirror;
  EXPECT_NE(mirror.find("Starte mit=1023", section), std::string::npos) << mirror;
}

TEST(SettingsStore, MirrorOnlyValueReadsAsDefaultAndDeleteKeepsTheMirror) {
  SettingsSandbox sandbox;
  // Written past the store, so that 300 stands in the file alone and the registry has no such
  // value.
  ASSERT_TRUE(::WritePrivateProfileStringA("Uhr", "size", "300", sys::MirrorFileName().c_str()));
  EXPECT_EQ(sys::Settings().GetString("Uhr", "size", "128"), "128");

  ASSERT_TRUE(sys::Settings().PutInt("Uhr", "size", 200));
  EXPECT_EQ(sys::Settings().DeleteValue("Uhr", "size"), ERROR_SUCCESS);
  EXPECT_EQ(sys::Settings().GetInt("Uhr", "size", 128, -1, -1), 128);
  // The delete took 200 out of the registry only; the mirror keeps the last value written.
  EXPECT_NE(SettingsSandbox::MirrorText().find("size=200"), std::string::npos);
  // The line still in the mirror does not count as something to delete.
  EXPECT_EQ(sys::Settings().DeleteValue("Uhr", "size"), ERROR_FILE_NOT_FOUND);
}

TEST(SettingsStore, FileModeIgnoresTheRegistry) {
  SettingsSandbox sandbox;
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string file = std::string(temp) + "glimmerfall_settings_test.ini";
  {
    // Binary, so that the \r\n in the text is not turned into \r\r\n.
    std::ofstream out(file, std::ios::binary);
    // The literal is split after \xFC because a hex escape takes every hex digit that follows, and
    // the "e" of "erFreunde" is one.
    out << "[Flock]\r\nspeed=7\r\n[F\xFC" "erFreunde]\r\ns1IN=Anna\r\n";
  }
  // Put into the registry before the switch: while the file is read this 40 must stay hidden and
  // the default 15 appear, as the file has no "cnt".
  ASSERT_TRUE(sys::Settings().PutInt("Flock", "cnt", 40));

  sys::Settings().UseReadFile(true, file);
  EXPECT_EQ(sys::Settings().GetInt("Flock", "speed", 1, -1, -1), 7);
  EXPECT_EQ(sys::Settings().GetInt("Flock", "cnt", 15, 3, 100), 15);
  // The ü is a letter here and the byte FC in the file; the two agree when narrow literals are
  // compiled as Windows-1252.
  EXPECT_EQ(sys::Settings().GetString("FüerFreunde", "s1IN", ""), "Anna");
  EXPECT_TRUE(sys::Settings().PutString("Flock", "speed", "9"));  // writes still reach the registry
  EXPECT_EQ(sys::Settings().GetString("Flock", "speed", ""), "7");

  // Has to be switched back, since the shared store would go on reading the file in later cases.
  sys::Settings().UseReadFile(false, "");
  EXPECT_EQ(sys::Settings().GetString("Flock", "speed", ""), "9");
  EXPECT_EQ(sys::Settings().GetInt("Flock", "cnt", 15, 3, 100), 40);
  ::DeleteFileA(file.c_str());
}

TEST(RegistryValues, WriteCreatesMissingKeysAndReadsBack) {
  SettingsSandbox sandbox;
  // Two levels below the program's key, so one write has to create the whole path.
  const std::string subkey = sys::RegistryPath() + "\\RSS-Set\\tief";
  const DWORD number = 0x12345678;
  ASSERT_TRUE(sys::RegWriteValue(HKEY_CURRENT_USER, subkey, "n", &number, sizeof number, REG_DWORD));
  EXPECT_EQ(sys::RegValueSize(HKEY_CURRENT_USER, subkey, "n"), sizeof number);
  DWORD back = 0, bytes = sizeof back;
  ASSERT_TRUE(sys::RegReadValue(HKEY_CURRENT_USER, subkey, "n", &back, &bytes));
  EXPECT_EQ(back, number);

  // A missing value and a missing key both give size 0 instead of an error.
  EXPECT_EQ(sys::RegValueSize(HKEY_CURRENT_USER, subkey, "fehlt"), 0u);
  EXPECT_EQ(sys::RegValueSize(HKEY_CURRENT_USER, subkey + "\\fehlt", "n"), 0u);
  EXPECT_FALSE(sys::RegReadValue(HKEY_CURRENT_USER, subkey + "\\fehlt", "n", &back, &bytes));
}

TEST(SettingsStore, LongRegistryValuesAreReadWhole) {
  SettingsSandbox sandbox;
  // Compared as a whole further down, so a read that stops at a smaller fixed buffer would show.
  const std::string text(6000, 'x');
  ASSERT_TRUE(sys::Settings().PutString("Text", "lang", text));
  EXPECT_EQ(sys::Settings().GetString("Text", "lang", ""), text);
}

// The batch writes the mirror one section at a time; the file must come out as the same writes
// one by one leave it, over a mirror that already holds values.
TEST(SettingsStore, BatchLeavesTheMirrorAsSingleWritesDo) {
  struct Write {
    const char* section;
    const char* key;
    const char* value;
  };
  const Write before[] = {{"BS", "Bild0", "alt.jpg"}, {"BS", "Bild5", "f\xFCnf.jpg"}, {"Uhr", "Show", "1"},
                          {"BSTXT", "Bild0", "Alt"}};
  // Sections alternate and "Bild1" of BSTXT comes twice, so the batch has to gather the writes by
  // section and still let the later one win.
  const Write writes[] = {
      {"BS", "Bild1", "C:\\Programme\\Glimmerfall\\b.jpg"},
      {"BSTXT", "Bild1", "Zweites Bild"},
      {"bs", "BILD0", "neu.jpg"},          // an existing key in another case keeps its place
      {"BS", "Bild5", ""},                  // an empty value
      {"F\xFC" "erFreunde", "s1IN", "Anna"},  // a new section
      {"BS", " Bild2 ", "mit Leerzeichen.jpg"},
      {"BSTXT", "Bild1", "Zweites Bild, neu"},
      {"Uhr", "\xDC" "ber", "1"},
      {"Uhr", "\xFC" "ber", "2"},           // under Wine a second line: only ASCII case is ignored
  };
  std::string expected;
  {
    // The block ends this sandbox before the second one starts, so that both runs begin from the
    // same state and only the way of writing differs.
    SettingsSandbox sandbox;
    for (const Write& w : before) ASSERT_TRUE(sys::Settings().PutString(w.section, w.key, w.value));
    for (const Write& w : writes) ASSERT_TRUE(sys::Settings().PutString(w.section, w.key, w.value));
    expected = SettingsSandbox::MirrorText();
  }
  SettingsSandbox sandbox;
  for (const Write& w : before) ASSERT_TRUE(sys::Settings().PutString(w.section, w.key, w.value));
  const std::string untouched = SettingsSandbox::MirrorText();
  sys::SettingsBatch batch(sys::Settings().Values());
  for (const Write& w : writes) {
    batch.PutString(w.section, w.key, w.value);
    // Only the mirror waits for Commit; a read through the store must see the new value at once.
    if (*w.value) EXPECT_EQ(sys::Settings().GetString(w.section, w.key, ""), w.value) << w.key;
  }
  EXPECT_EQ(SettingsSandbox::MirrorText(), untouched);
  EXPECT_TRUE(batch.Commit());
  // Compares the whole text, and with it the order of sections and keys and the case of their
  // names.
  EXPECT_EQ(SettingsSandbox::MirrorText(), expected);

  char value[64] = {};
  ::GetPrivateProfileStringA("BS", "Bild0", "", value, sizeof value, sys::MirrorFileName().c_str());
  // The value went in as "BILD0" of "bs"; the profile calls ignore case, so the old spelling finds
  // it.
  EXPECT_STREQ(value, "neu.jpg");
  DWORD type = 0, bytes = sizeof value;
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey("BSTXT").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(::RegQueryValueExA(key, "Bild1", nullptr, &type, reinterpret_cast<BYTE*>(value), &bytes), ERROR_SUCCESS);
  ::RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_STREQ(value, "Zweites Bild, neu");
}

// A section larger than the first read buffer is read whole before it is written back.
TEST(SettingsStore, BatchKeepsALargeSectionWhole) {
  SettingsSandbox sandbox;
  // 300 values of 200 characters make a section of more than 60,000 bytes, even before keys and
  // line ends.
  const std::string long_value(200, 'v');
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(sys::Settings().PutString("BS", "Bild" + std::to_string(i), long_value));
  {
    // Commit is not called: the block ends the batch, and the checks below expect both values in
    // the mirror, so leaving the scope has to write them.
    sys::SettingsBatch batch(sys::Settings().Values());
    batch.PutString("BS", "Bild299", "letztes");
    batch.PutString("BS", "Bild300", "neu");
  }
  char value[512] = {};
  // The first, a middle, a replaced and an added key, so a section cut off anywhere shows. The
  // first entry names its type because the bare braces after it cannot be deduced.
  for (const auto& [key, expected] : {std::pair<const char*, std::string>{"Bild0", long_value},
                                      {"Bild150", long_value}, {"Bild299", "letztes"}, {"Bild300", "neu"}}) {
    ::GetPrivateProfileStringA("BS", key, "", value, sizeof value, sys::MirrorFileName().c_str());
    EXPECT_EQ(std::string(value), expected) << key;
  }
}

}  // namespace
