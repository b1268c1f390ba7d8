/*
 * Works out an installation as plain data, without touching disk or registry. PlanInstall fills
 * the plan, tying each shortcut to its line in the uninstall list; once the links have been tried,
 * UninstallListText turns those lines into text and drops the ones for links that failed.
 */
#include "package/core/install_plan.h"

namespace package {

InstallPlan PlanInstall(const InstallChoices& choices, const ScopeFolders& folders) {
  InstallPlan plan;
  const std::string& F = choices.targetFolder;
  const std::string& P = choices.programName;
  plan.folder = F;
  plan.programFile = F + "\\" + P + ".exe";
  plan.uninstallList = F + "\\" + P + "_Uninstall.ini";
  plan.startProgram = choices.startProgram;
  const std::string& E = plan.programFile;

  const std::string entry = kUninstallEntryKey + P;
  plan.registry = {{entry, "DisplayName", P}, {entry, "UninstallString", E + " -uninstall"}};

  auto line = [&](const std::string& text) { plan.uninstallLines.push_back({text, -1}); };
  auto shortcut = [&](const std::string& link, const char* arguments, int icon) {
    // The index is taken before the shortcut is appended, so it is the new entry's own position:
    // the first link gets 0. Swapping the two lines would tie each line to the wrong link.
    plan.uninstallLines.push_back({link, static_cast<int>(plan.shortcuts.size())});
    plan.shortcuts.push_back({link, arguments, icon});
  };
  line(E);
  line(plan.uninstallList);
  if (choices.desktopLink) shortcut(folders.desktop + "\\" + P + ".lnk", "", 0);
  if (choices.startMenuLink) shortcut(folders.startMenu + "\\" + P + ".lnk", "", 0);
  if (choices.quickLaunchLink)
    shortcut(folders.appData + "\\Microsoft\\Internet Explorer\\Quick Launch\\" + P + ".lnk", "", 0);

  plan.programGroup = folders.programs + "\\" + choices.groupName;
  const std::string& R = plan.programGroup;
  line("*" + R);
  shortcut(R + "\\Uninstall " + P + ".lnk", "-uninstall", 1);
  shortcut(F + "\\Uninstall " + P + ".lnk", "-uninstall", 1);
  shortcut(R + "\\" + P + ".lnk", "", 0);

  plan.screensaverFile = folders.system + "\\" + P + ".scr";
  line(plan.screensaverFile);
  line("**" + F + "\\Temp");
  plan.foldersAfterwards.push_back(F + "\\Temp");
  line("**" + F + "\\Angepasst");
  line(F + "\\Angepasst.ini");
  line(F + "\\Angepasste.ini");
  for (const std::string& leftover : choices.leftovers) line(leftover);
  // The install folder comes last, after the lines for what lies in it.
  line("*" + F);
  return plan;
}

std::string UninstallListText(const InstallPlan& plan, const std::vector<bool>& made) {
  std::string text;
  for (const UninstallLine& l : plan.uninstallLines) {
    // Plain lines carry -1 and are always kept; that test must precede the cast to an unsigned
    // index. With `made` holding just one false, only the first shortcut's line is dropped.
    if (l.shortcut >= 0 && static_cast<std::size_t>(l.shortcut) < made.size() && !made[l.shortcut]) continue;
    text += l.text + "\r\n";
  }
  return text;
}

}  // namespace package
