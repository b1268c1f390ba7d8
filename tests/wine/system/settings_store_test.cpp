// The settings store on the real registry and the real INI mirror.
#include "system/settings_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/settings_sandbox.h"

namespace {

using testsupport::SettingsSandbox;

std::string SectionKey(const std::string& section) { return sys::RegistryPath() + "\\" + section; }

TEST(SettingsStore, RegistryPathIsBelowTheMaker) {
  EXPECT_EQ(sys::RegistryPath(), "Software\\Brightmoor\\Glimmerfall");
}

TEST(SettingsStore, GetIntCasesOnTheRegistry) {
  SettingsSandbox sandbox;
  struct Case {
    const char* stored;
    int lower, upper, expected;
  } cases[] = {
      {nullptr, 3, 100, 15}, {"250", 3, 100, 100}, {"abc", 3, 100, 3}, {"abc", -1, -1, 0}, {"", 3, 100, 15},
  };
  for (const Case& c : cases) {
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
  const size_t section = mirror.find("[Werte]");
  ASSERT_NE(section, std::string::npos) << mirror;
  EXPECT_NE(mirror.find("Starte mit=1023", section), std::string::npos) << mirror;
}

TEST(SettingsStore, MirrorOnlyValueReadsAsDefaultAndDeleteKeepsTheMirror) {
  SettingsSandbox sandbox;
  ASSERT_TRUE(::WritePrivateProfileStringA("Uhr", "size", "300", sys::MirrorFileName().c_str()));
  EXPECT_EQ(sys::Settings().GetString("Uhr", "size", "128"), "128");

  ASSERT_TRUE(sys::Settings().PutInt("Uhr", "size", 200));
  EXPECT_EQ(sys::Settings().DeleteValue("Uhr", "size"), ERROR_SUCCESS);
  EXPECT_EQ(sys::Settings().GetInt("Uhr", "size", 128, -1, -1), 128);
  EXPECT_NE(SettingsSandbox::MirrorText().find("size=200"), std::string::npos);
  EXPECT_EQ(sys::Settings().DeleteValue("Uhr", "size"), ERROR_FILE_NOT_FOUND);
}

TEST(SettingsStore, FileModeIgnoresTheRegistry) {
  SettingsSandbox sandbox;
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string file = std::string(temp) + "glimmerfall_settings_test.ini";
  {
    std::ofstream out(file, std::ios::binary);
    out << "[Flock]\r\nspeed=7\r\n[F\xFC" "erFreunde]\r\ns1IN=Anna\r\n";
  }
  ASSERT_TRUE(sys::Settings().PutInt("Flock", "cnt", 40));

  sys::Settings().UseReadFile(true, file);
  EXPECT_EQ(sys::Settings().GetInt("Flock", "speed", 1, -1, -1), 7);
  EXPECT_EQ(sys::Settings().GetInt("Flock", "cnt", 15, 3, 100), 15);
  EXPECT_EQ(sys::Settings().GetString("FüerFreunde", "s1IN", ""), "Anna");
  EXPECT_TRUE(sys::Settings().PutString("Flock", "speed", "9"));  // writes still reach the registry
  EXPECT_EQ(sys::Settings().GetString("Flock", "speed", ""), "7");

  sys::Settings().UseReadFile(false, "");
  EXPECT_EQ(sys::Settings().GetString("Flock", "speed", ""), "9");
  EXPECT_EQ(sys::Settings().GetInt("Flock", "cnt", 15, 3, 100), 40);
  ::DeleteFileA(file.c_str());
}

TEST(RegistryValues, WriteCreatesMissingKeysAndReadsBack) {
  SettingsSandbox sandbox;
  const std::string subkey = sys::RegistryPath() + "\\RSS-Set\\tief";
  const DWORD number = 0x12345678;
  ASSERT_TRUE(sys::RegWriteValue(HKEY_CURRENT_USER, subkey, "n", &number, sizeof number, REG_DWORD));
  EXPECT_EQ(sys::RegValueSize(HKEY_CURRENT_USER, subkey, "n"), sizeof number);
  DWORD back = 0, bytes = sizeof back;
  ASSERT_TRUE(sys::RegReadValue(HKEY_CURRENT_USER, subkey, "n", &back, &bytes));
  EXPECT_EQ(back, number);

  EXPECT_EQ(sys::RegValueSize(HKEY_CURRENT_USER, subkey, "fehlt"), 0u);
  EXPECT_EQ(sys::RegValueSize(HKEY_CURRENT_USER, subkey + "\\fehlt", "n"), 0u);
  EXPECT_FALSE(sys::RegReadValue(HKEY_CURRENT_USER, subkey + "\\fehlt", "n", &back, &bytes));
}

TEST(SettingsStore, LongRegistryValuesAreReadWhole) {
  SettingsSandbox sandbox;
  const std::string text(6000, 'x');
  ASSERT_TRUE(sys::Settings().PutString("Text", "lang", text));
  EXPECT_EQ(sys::Settings().GetString("Text", "lang", ""), text);
}

}  // namespace
