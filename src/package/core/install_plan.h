// What an installation writes, decided from the install dialog's choices and the folders of the
// chosen scope before anything is touched: the program copy, the uninstall entry, the shortcuts,
// the program group and the lines of the uninstall list.
#pragma once
#include <string>
#include <vector>

namespace package {

constexpr const char* kUninstallEntryKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// What the user chose in the install dialog.
struct InstallChoices {
  std::string targetFolder;  // as typed
  std::string groupName;
  std::string programName;
  bool desktopLink = true;
  bool startMenuLink = true;
  bool quickLaunchLink = true;
  bool startProgram = true;
  // Files of the installer copy of a package that stay in the temporary folder (the copy
  // itself, the extracted settings); listed so that the uninstaller removes them too.
  std::vector<std::string> leftovers;
};

// The folders of the chosen scope, without a trailing "\".
struct ScopeFolders {
  std::string desktop, startMenu, programs, appData;
  std::string system;  // where the package's screensaver copy goes
};

struct PlannedShortcut {
  std::string link;       // the .lnk file
  std::string arguments;  // every link points at the program copy and works in the install folder
  int icon = 0;
};

struct PlannedValue {  // REG_SZ under HKEY_LOCAL_MACHINE
  std::string key, name, value;
};

// A line of the uninstall list; the line of a shortcut (index into `shortcuts`) is written only
// when that link was made.
struct UninstallLine {
  std::string text;
  int shortcut = -1;
};

struct InstallPlan {
  std::string folder;           // the install folder
  std::string programFile;      // the program copy, target of every link
  std::string uninstallList;
  std::string programGroup;     // created one level deep
  std::string screensaverFile;  // listed whether or not a package makes it
  std::vector<PlannedValue> registry;
  std::vector<PlannedShortcut> shortcuts;
  std::vector<std::string> foldersAfterwards;  // made once the rest is done
  std::vector<UninstallLine> uninstallLines;
  bool startProgram = false;
};

InstallPlan PlanInstall(const InstallChoices& choices, const ScopeFolders& folders);

// The uninstall list: each line ended by "\r\n", without the lines of shortcuts whose entry in
// `made` is false (missing entries count as made).
std::string UninstallListText(const InstallPlan& plan, const std::vector<bool>& made);

}  // namespace package
