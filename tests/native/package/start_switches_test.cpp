#include "package/core/start_switches.h"

#include <gtest/gtest.h>

namespace {

// The path runs to the end of the command line, so a "+" in it stays (a theme "Oma+Opa" names
// the package "Oma+Opa_SFX.exe"); one "+" closing the path is dropped.
TEST(PathAfterPlus, TakesTheRestOfTheLine) {
  const struct {
    const char* commandLine;
    const char* path;
  } rows[] = {
      {"-install+C:\\a+b\\x.exe", "C:\\a+b\\x.exe"},
      {" -install+C:\\Temp\\Oma+Opa_SFX.exe", "C:\\Temp\\Oma+Opa_SFX.exe"},
      {"-install+C:\\Temp\\Oma+Opa_SFX.exe+", "C:\\Temp\\Oma+Opa_SFX.exe"},
      {"-uninstall+C:\\A+B\\Glimmerfall\\Glimmerfall_uninstall.ini", "C:\\A+B\\Glimmerfall\\Glimmerfall_uninstall.ini"},
      {"-install+C:\\Temp\\Paket_SFX.exe", "C:\\Temp\\Paket_SFX.exe"},
      {"-uninstall+C:\\P\\Glimmerfall_uninstall.ini", "C:\\P\\Glimmerfall_uninstall.ini"},
      {"-uninstall+", ""},
      {"-install", ""},
      {"x -install+", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(package::PathAfterPlus(r.commandLine), r.path) << r.commandLine;
}

TEST(WantsInstallDialog, SwitchOrProgramName) {
  const struct {
    const char* commandLine;
    const char* program;
    bool wanted;
  } rows[] = {
      {"-install", "C:\\P\\Glimmerfall.exe", true},
      {"-installX", "C:\\P\\Glimmerfall.exe", false},
      {"", "C:\\Downloads\\MySetup.exe", true},
      {"", "C:\\Temp\\Glimmerfall_INSTALL.exe", true},
      {"-bg", "C:\\P\\Glimmerfall.exe", false},
      {"", "C:\\setup\\Glimmerfall.exe", false},  // the folder does not count, only the file name
      {"-uninstall", "C:\\Temp\\Glimmerfall_install.exe", false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(package::WantsInstallDialog(r.commandLine, r.program), r.wanted) << r.commandLine << " " << r.program;
}

}  // namespace
