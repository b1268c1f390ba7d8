// Installing the screensaver file for the package installer, and the target names.
#include "screensaver/screensaver_install.h"

#include <gtest/gtest.h>

#include "support/temp_files.h"
#include "system/registry_values.h"

namespace {

std::string DesktopValue(const char* name) {
  char value[MAX_PATH] = {};
  DWORD size = sizeof value - 1;
  if (!sys::RegReadValue(HKEY_CURRENT_USER, "Control Panel\\Desktop", name, value, &size)) return "";
  // The size read from the registry may include the terminating zero, which would make the
  // comparisons fail, so trailing zeros are cut off.
  std::string text(value, size);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::string ReadAll(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

TEST(ScreensaverInstall, TargetNamesReduceDoubledBackslashes) {
  // This folder already ends in a backslash, so simply appending "\Glimmerfall.scr" would double
  // it.
  EXPECT_EQ(screensaver::ScreensaverTarget("C:\\windows\\system32\\"), "C:\\windows\\system32\\Glimmerfall.scr");
  EXPECT_EQ(screensaver::ScreensaverTarget("C:\\Data"), "C:\\Data\\Glimmerfall.scr");
}

TEST(ScreensaverInstall, FileGoesIntoTheSystemFolderOverAReadOnlyOneAndRegistersOnlyWhenAsked) {
  testsupport::TempFiles files;
  const std::string first = files.Write("saver_install_a.exe", "first program");
  const std::string second = files.Write("saver_install_b.exe", "second program");
  char system[MAX_PATH] = {};
  ASSERT_TRUE(::GetSystemDirectoryA(system, MAX_PATH));
  const std::string target = std::string(system) + "\\Glimmerfall.scr";
  // The prefix may already have a screensaver registered, so the check compares with this earlier
  // value and not with an empty one.
  const std::string before = DesktopValue("SCRNSAVE.EXE");

  ASSERT_TRUE(screensaver::InstallScreensaverFile(first, false));
  EXPECT_EQ(ReadAll(target), "first program");
  EXPECT_EQ(DesktopValue("SCRNSAVE.EXE"), before) << "no registration without the flag";

  ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
  // The target is read-only now, which makes a plain overwrite fail; the installer has to cope
  // with that.
  ASSERT_TRUE(screensaver::InstallScreensaverFile(second, true));
  EXPECT_EQ(ReadAll(target), "second program");
  EXPECT_EQ(DesktopValue("SCRNSAVE.EXE"), target);
  EXPECT_EQ(DesktopValue("ScreenSaveActive"), "1");

  ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileA(target.c_str());
}

}  // namespace
