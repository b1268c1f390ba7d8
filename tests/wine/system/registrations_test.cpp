// The autostart value and the URL scheme in the real registry.
#include <gtest/gtest.h>

#include <string>

#include "system/autostart.h"
#include "system/process_state.h"
#include "system/core/registration_text.h"
#include "system/url_scheme.h"
#include "framework/handles.h"

namespace {

// Runs the autostart and URL scheme functions against the registry itself, then reads the outcome
// through ReadText and KeyExists, which do their own registry lookups. Both fixtures clear their
// entries before and after each case, so leftovers of a run that broke off cannot influence the
// next. The autostart cases pass their own value name in each call, while the URL scheme cases
// work on the one tree named by kUrlScheme and delete whatever was registered there. WriteText
// plants an earlier state that a later call must repair or leave alone.
const char* const kValue = "GlimmerfallAutostartTest";

// A missing key, a missing value and a stored empty text all come back as ""; only `exists` tells
// the last from the others.
std::string ReadText(HKEY root, const std::string& subkey, const char* name, bool* exists = nullptr) {
  fw::RegKey key;
  char buffer[1024] = {};
  // One byte less than the buffer, which starts zeroed: a stored string need not bring its own
  // terminating zero, and this keeps one in place. A value of more than 1023 bytes fails the query
  // and reads as missing.
  DWORD bytes = sizeof buffer - 1;
  bool ok = key.Open(root, subkey.c_str(), KEY_READ) == ERROR_SUCCESS &&
            ::RegQueryValueExA(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) ==
                ERROR_SUCCESS;
  if (exists) *exists = ok;
  return ok ? buffer : "";
}

bool KeyExists(HKEY root, const std::string& subkey) {
  fw::RegKey key;
  return key.Open(root, subkey.c_str(), KEY_READ) == ERROR_SUCCESS;
}

void WriteText(HKEY root, const std::string& subkey, const char* name, const std::string& text) {
  fw::RegKey key;
  // A failed ASSERT leaves only this helper, not the calling case, which goes on with the value
  // unwritten.
  ASSERT_EQ(key.Create(root, subkey.c_str(), KEY_ALL_ACCESS), ERROR_SUCCESS);
  ::RegSetValueExA(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
}

class AutostartTest : public ::testing::Test {
 protected:
  void SetUp() override { sys::DisableAutostart(kValue); }
  void TearDown() override { sys::DisableAutostart(kValue); }
};

TEST_F(AutostartTest, EnableWritesQuotedPathWithBackgroundSwitch) {
  ASSERT_TRUE(sys::EnableAutostart(kValue));
  std::string expected = "\"" + sys::ProgramPath() + "\" -bg";
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, sys::kAutostartKey, kValue), expected);
  DWORD type = 0, bytes = 0;
  fw::RegKey key;
  // The query after this passes no data buffer, so it yields just the type and the stored size.
  ASSERT_EQ(key.Open(HKEY_CURRENT_USER, sys::kAutostartKey, KEY_READ), ERROR_SUCCESS);
  ::RegQueryValueExA(key.Get(), kValue, nullptr, &type, nullptr, &bytes);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(bytes, expected.size() + 1) << "written with its terminating zero";
  EXPECT_TRUE(sys::CheckAutostart(kValue));
}

TEST_F(AutostartTest, CheckRewritesAMovedProgramAndMissingStaysMissing) {
  EXPECT_FALSE(sys::CheckAutostart(kValue));
  // Starts as true so that the false expected below must come from ReadText.
  bool exists = true;
  ReadText(HKEY_CURRENT_USER, sys::kAutostartKey, kValue, &exists);
  EXPECT_FALSE(exists) << "a missing value is not written";

  // A path other than the running program's: the check must still report autostart as on, and put
  // the running program's path in its place.
  WriteText(HKEY_CURRENT_USER, sys::kAutostartKey, kValue, "\"C:\\Alt\\Glimmerfall.exe\" -bg");
  EXPECT_TRUE(sys::CheckAutostart(kValue));
  EXPECT_EQ(ReadText(HKEY_CURRENT_USER, sys::kAutostartKey, kValue), sys::AutostartValueText(sys::ProgramPath()));
}

TEST_F(AutostartTest, DisableRemovesTheValue) {
  ASSERT_TRUE(sys::EnableAutostart(kValue));
  EXPECT_TRUE(sys::DisableAutostart(kValue));
  EXPECT_FALSE(sys::CheckAutostart(kValue));
  EXPECT_FALSE(sys::DisableAutostart(kValue)) << "nothing left to delete";
}

class UrlSchemeTest : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    // The installed path outlives the case that set it; without this a later case would find the
    // "100% Schnee" path in its command.
    sys::SetInstalledProgramPath("");
  }
  // Takes the subkeys along. The result is ignored because the tree may not exist yet.
  static void Clear() { ::RegDeleteTreeA(HKEY_CLASSES_ROOT, sys::kUrlScheme); }
};

TEST_F(UrlSchemeTest, WritesCommandIconAndProtocolValues) {
  EXPECT_TRUE(sys::RegisterUrlScheme());
  std::string running = sys::ProgramPath();
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\command", nullptr), "\"" + running + "\" \"%1\"");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix\\DefaultIcon", nullptr), running);
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix", nullptr), "URL: flurrix Protocol");
  bool exists = false;
  // The text alone proves nothing here, as a missing value reads as "" too, hence the check of
  // `exists`.
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix", "URL Protocol", &exists), "");
  EXPECT_TRUE(exists);
}

TEST_F(UrlSchemeTest, InstalledPathWithPercentAppearsSingle) {
  // The percent sign in the folder name must come out neither doubled nor swallowed, next to the
  // %1 that belongs in the command.
  sys::SetInstalledProgramPath("C:\\Programme\\100% Schnee\\Glimmerfall.exe");
  sys::RegisterUrlScheme();
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\command", nullptr),
            "\"C:\\Programme\\100% Schnee\\Glimmerfall.exe\" \"%1\"");
  // The icon is the program that registered.
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix\\DefaultIcon", nullptr), sys::ProgramPath());
}

TEST_F(UrlSchemeTest, SecondRunOnlyRemovesDdeKeys) {
  sys::RegisterUrlScheme();
  // Change what a second run would rewrite if it wrote anything, and add DDE keys with subkeys.
  std::string command = ReadText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\command", nullptr);
  // Differs from the registered command in case alone; quotes and %1 have none.
  std::string upper = command;
  ::CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
  WriteText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\command", nullptr, upper);
  WriteText(HKEY_CLASSES_ROOT, "flurrix\\DefaultIcon", nullptr, "anderes.ico");
  WriteText(HKEY_CLASSES_ROOT, "flurrix", nullptr, "eigene Beschreibung");
  // Both key spellings get a subkey, since a plain RegDeleteKey refuses a key that still has
  // subkeys.
  WriteText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\ddexec\\Application", nullptr, "x");
  WriteText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\ddeexec\\Topic", nullptr, "y");

  EXPECT_TRUE(sys::RegisterUrlScheme());
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\command", nullptr), upper)
      << "the command compares without regard to case";
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix\\DefaultIcon", nullptr), "anderes.ico");
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix", nullptr), "eigene Beschreibung");
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\ddexec"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\ddeexec"));
}

TEST_F(UrlSchemeTest, ChangedCommandIsWrittenAgain) {
  WriteText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\command", nullptr, "\"C:\\alt.exe\" \"%1\"");
  sys::RegisterUrlScheme();
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\command", nullptr),
            sys::UrlCommandText(sys::ProgramPath()));
  // Nothing planted this description, so its presence shows that a changed command brings back the
  // other values too.
  EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, "flurrix", nullptr), "URL: flurrix Protocol");
}

}  // namespace
