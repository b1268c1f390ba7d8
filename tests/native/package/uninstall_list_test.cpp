/*
 * Checks the path from the text of an uninstall list to a plan of deletions. ReadUninstallLines
 * splits the text, ParseUninstallLine turns the leading asterisks of a line into an action, and
 * MayCarryOut compares action and path with an UninstallScope. PlanUninstall runs the whole chain
 * and counts what was refused. Scope() supplies one fixed set of folders, so a path in the tables
 * is accepted or refused relative to those values.
 */
#include "package/core/uninstall_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using package::UninstallAction;

// A line counts once a line feed ends it, so the closing "d" is lost. Blanks, tabs and carriage
// returns are trimmed and blank lines yield no entry. The longest accepted line has 511
// characters. A longer one ends the reading: after the 600 characters the valid "b" is not
// returned either.
TEST(ReadUninstallLines, LineEndsTrimAndLimits) {
  EXPECT_EQ(package::ReadUninstallLines("a\r\nb\n  c \t\r\n\r\n\nd"), (std::vector<std::string>{"a", "b", "c"}));
  const std::string longLine(600, 'x');
  EXPECT_EQ(package::ReadUninstallLines("a\n" + longLine + "\nb\n"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(package::ReadUninstallLines(std::string(511, 'y') + "\n"), (std::vector<std::string>{std::string(511, 'y')}));
  EXPECT_TRUE(package::ReadUninstallLines(std::string(512, 'y') + "\n").empty());
  EXPECT_TRUE(package::ReadUninstallLines("no line feed").empty());
}

// Two asterisks must be recognised before one, otherwise "**C:\P\Temp" would parse as an
// empty-folder removal of "*C:\P\Temp".
TEST(ParseUninstallLine, Markers) {
  EXPECT_EQ(package::ParseUninstallLine("**C:\\P\\Temp").action, UninstallAction::DeleteTree);
  EXPECT_EQ(package::ParseUninstallLine("**C:\\P\\Temp").path, "C:\\P\\Temp");
  EXPECT_EQ(package::ParseUninstallLine("*C:\\P").action, UninstallAction::RemoveEmptyFolder);
  EXPECT_EQ(package::ParseUninstallLine("*C:\\P").path, "C:\\P");
  EXPECT_EQ(package::ParseUninstallLine("C:\\P\\G.exe").action, UninstallAction::DeleteFile);
}

package::UninstallScope Scope() {
  package::UninstallScope s;
  s.installFolder = "C:\\Programme\\Glimmerfall";
  // In this folder the program's own "Glimmerfall.scr" may go, while "Other.scr" and
  // "kernel32.dll" may not.
  s.systemFolder = "C:\\windows\\system32";
  s.programName = "Glimmerfall";
  s.linkFolders = {"C:\\users\\Public\\Desktop", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu",
                   "C:\\users\\root\\Desktop",
                   "C:\\users\\root\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch"};
  // A subfolder named after the program may be removed here when empty, but not as a whole tree.
  s.programsFolders = {"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
                       "C:\\users\\root\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"};
  s.protectedFolders = {"C:\\users\\root", "C:\\windows", "C:\\Programme", "C:\\users\\root\\Temp"};
  s.temporaryFolder = "C:\\users\\root\\Temp";
  // These names match in any case, but just directly inside the temporary folder;
  // "Temp\sub\Angepasste.ini" is refused.
  s.temporaryFiles = {"Glimmerfall_install.exe", "Angepasste.ini"};
  return s;
}

// Case, forward slashes and doubled separators make no difference to the comparison, so
// "C:/Programme//Glimmerfall/Angepasst.ini" counts as inside the install folder.
TEST(MayCarryOut, AcceptsWhatAnInstallationWrites) {
  const char* lines[] = {
      "C:\\Programme\\Glimmerfall\\Glimmerfall.exe",
      "c:\\programme\\glimmerfall\\Glimmerfall_Uninstall.ini",
      "C:/Programme//Glimmerfall/Angepasst.ini",
      "**C:\\Programme\\Glimmerfall\\Temp",
      "**C:\\Programme\\Glimmerfall\\Angepasst",
      "*C:\\Programme\\Glimmerfall",
      "C:\\users\\Public\\Desktop\\Glimmerfall.lnk",
      "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Glimmerfall.lnk",
      "C:\\users\\root\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\Glimmerfall.lnk",
      "*C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Glimmerfall",
      "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Glimmerfall\\Uninstall Glimmerfall.lnk",
      "C:\\windows\\system32\\Glimmerfall.scr",
      "C:\\users\\root\\Temp\\Glimmerfall_install.exe",
      "c:\\users\\root\\temp\\angepasste.ini",
  };
  const package::UninstallScope scope = Scope();
  for (const char* line : lines) EXPECT_TRUE(package::MayCarryOut(package::ParseUninstallLine(line), scope)) << line;
}

// Refused are drive roots, network and relative paths, components made of dots, names ending in a
// dot or blank, and the character "|". "GlimmerfallX" shows that the install folder has to match
// as a whole component, not as a text prefix.
TEST(MayCarryOut, RefusesEverythingElse) {
  const char* lines[] = {
      "**C:\\",
      "C:",
      "**C:",
      "*C:\\",
      "",
      "**",
      "\\\\server\\share\\x",
      "**\\\\server\\share",
      "\\Programme\\Glimmerfall\\x",
      "Glimmerfall.exe",
      "**C:\\Programme\\Glimmerfall\\..\\..\\windows",
      "C:\\Programme\\Glimmerfall\\.\\x",
      "**C:\\Programme\\Glimmerfall\\...",
      "C:\\Programme\\Glimmerfall\\x. ",
      "**C:\\users\\root",
      "**C:\\users",
      "**C:\\windows\\system32",
      "C:\\windows\\system32\\kernel32.dll",
      "C:\\windows\\system32\\Other.scr",
      "**C:\\Programme\\GlimmerfallX",
      "C:\\Programme\\GlimmerfallX\\a.exe",
      "**C:\\Programme",
      "**C:\\users\\Public\\Desktop",
      "*C:\\users\\Public\\Desktop",
      "C:\\users\\Public\\Desktop\\Brief.doc",
      "**C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Glimmerfall",
      "*C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
      "**C:\\users\\root\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch",
      "C:\\Programme\\Glimmerfall\\a|b",
      "C:\\users\\root\\Temp\\Brief.doc",
      "**C:\\users\\root\\Temp",
      "*C:\\users\\root\\Temp",
      "C:\\users\\root\\Temp\\sub\\Angepasste.ini",
  };
  const package::UninstallScope scope = Scope();
  for (const char* line : lines) EXPECT_FALSE(package::MayCarryOut(package::ParseUninstallLine(line), scope)) << line;
}

// The install folder normally admits what lies below it. That grant lapses when it is a link
// folder, a drive root or the parent of a protected folder, because user files would then be
// within reach.
TEST(MayCarryOut, AnInstallFolderThatIsAShellFolderGrantsNothing) {
  package::UninstallScope scope = Scope();
  scope.installFolder = "C:\\users\\root\\Desktop";
  EXPECT_FALSE(package::MayCarryOut(package::ParseUninstallLine("C:\\users\\root\\Desktop\\Brief.doc"), scope));
  scope.installFolder = "C:\\";
  EXPECT_FALSE(package::MayCarryOut(package::ParseUninstallLine("**C:\\Daten"), scope));
  scope.installFolder = "C:\\users";
  EXPECT_FALSE(package::MayCarryOut(package::ParseUninstallLine("**C:\\users\\Anna"), scope));
}

TEST(PlanUninstall, FilesFirstFoldersInOrderRefusedCounted) {
  const std::string list =
      "C:\\Programme\\Glimmerfall\\Glimmerfall.exe\r\n"
      "**C:\\\r\n"
      "*C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Glimmerfall\r\n"
      "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Glimmerfall\\Glimmerfall.lnk\r\n"
      "**C:\\Programme\\Glimmerfall\\Temp\r\n"
      "**C:\\users\\root\r\n"
      "*C:\\Programme\\Glimmerfall\r\n";
  const package::UninstallPlan plan = package::PlanUninstall(list, Scope());
  ASSERT_EQ(plan.files.size(), 2u);
  EXPECT_EQ(plan.files[0].path, "C:\\Programme\\Glimmerfall\\Glimmerfall.exe");
  ASSERT_EQ(plan.folders.size(), 3u);
  EXPECT_EQ(plan.folders[0].action, UninstallAction::RemoveEmptyFolder);
  EXPECT_EQ(plan.folders[1].action, UninstallAction::DeleteTree);
  EXPECT_EQ(plan.folders[2].path, "C:\\Programme\\Glimmerfall");
  EXPECT_EQ(plan.skipped, 2);
}

}  // namespace
