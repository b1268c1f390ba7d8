/*
 * Checks the plan computed from the user's choices and the system folders: which shortcuts to
 * make, which registry values to set and which lines the uninstall list gets. Folders and Choices
 * build the input, and PlanInstall turns it into a plan. UninstallListText then writes the plan's
 * lines, given a vector that says which shortcuts were really made. The expected list is put
 * together from a fixed head, the optional links and a fixed tail, so a failure shows either a
 * wrong line or a wrong order.
 */
#include "package/core/install_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using package::InstallChoices;
using package::InstallPlan;
using package::PlanInstall;
using package::ScopeFolders;

ScopeFolders Folders() {
  ScopeFolders f;
  f.desktop = "C:\\users\\Public\\Desktop";
  f.startMenu = "C:\\ProgramData\\Start Menu";
  f.programs = "C:\\ProgramData\\Start Menu\\Programs";
  f.appData = "C:\\users\\a\\AppData\\Roaming";
  f.system = "C:\\windows\\system32";
  return f;
}

// Covers just the three boxes; tests that need another target or leftovers change the returned
// value before planning.
InstallChoices Choices(bool desktop, bool startMenu, bool quickLaunch) {
  InstallChoices c;
  c.targetFolder = "C:\\Prog\\Glimmerfall";
  c.groupName = "Gruppe";
  c.programName = "Glimmerfall";
  c.desktopLink = desktop;
  c.startMenuLink = startMenu;
  c.quickLaunchLink = quickLaunch;
  return c;
}

// Every line ends in a line break, the last one too, as in the text it is compared with.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

const char* kE = "C:\\Prog\\Glimmerfall\\Glimmerfall.exe";
const char* kDesktopLink = "C:\\users\\Public\\Desktop\\Glimmerfall.lnk";
const char* kStartLink = "C:\\ProgramData\\Start Menu\\Glimmerfall.lnk";
// The only one of the three optional links that lies below the user's own application data and not
// in a shared folder.
const char* kQuickLink = "C:\\users\\a\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\Glimmerfall.lnk";
const char* kGroup = "C:\\ProgramData\\Start Menu\\Programs\\Gruppe";

std::vector<std::string> Head() { return {kE, "C:\\Prog\\Glimmerfall\\Glimmerfall_Uninstall.ini"}; }
// Files stand without a star, folders with one or two. The order counts: the install folder comes
// last, after everything listed from inside it.
std::vector<std::string> GroupAndTail() {
  // One operand has to be a std::string, since two character pointers cannot be added.
  return {std::string("*") + kGroup,
          std::string(kGroup) + "\\Uninstall Glimmerfall.lnk",
          "C:\\Prog\\Glimmerfall\\Uninstall Glimmerfall.lnk",
          std::string(kGroup) + "\\Glimmerfall.lnk",
          "C:\\windows\\system32\\Glimmerfall.scr",
          "**C:\\Prog\\Glimmerfall\\Temp",
          "**C:\\Prog\\Glimmerfall\\Angepasst",
          "C:\\Prog\\Glimmerfall\\Angepasst.ini",
          "C:\\Prog\\Glimmerfall\\Angepasste.ini",
          "*C:\\Prog\\Glimmerfall"};
}

// The first list is taken by value and extended, so the caller's lists stay as they are.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b,
                              const std::vector<std::string>& c) {
  a.insert(a.end(), b.begin(), b.end());
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

// Each shortcut box adds its link to the list in a fixed place; the program group with its two
// links and the uninstall link in the install folder come whatever is ticked.
TEST(InstallPlan, UninstallListFollowsTheShortcutBoxes) {
  const struct {
    bool desktop, startMenu, quickLaunch;
    // The ticked links in the order expected both in the list and at the front of plan.shortcuts.
    std::vector<std::string> links;
  } rows[] = {
      {true, true, true, {kDesktopLink, kStartLink, kQuickLink}},
      {false, false, false, {}},
      {true, false, true, {kDesktopLink, kQuickLink}},
      {false, true, false, {kStartLink}},
  };
  for (const auto& r : rows) {
    const InstallPlan plan = PlanInstall(Choices(r.desktop, r.startMenu, r.quickLaunch), Folders());
    // With an empty vector of results every planned link is listed, as if all had been made.
    EXPECT_EQ(package::UninstallListText(plan, {}), Lines(Join(Head(), r.links, GroupAndTail())))
        << r.desktop << r.startMenu << r.quickLaunch;
    // Three links come without any box: two for uninstalling and the program's link in the group.
    // All boxes ticked thus gives 6, none gives 3. The assertion stops the test before the loop
    // could index past the end.
    ASSERT_EQ(plan.shortcuts.size(), r.links.size() + 3);
    for (std::size_t i = 0; i < r.links.size(); ++i) {
      EXPECT_EQ(plan.shortcuts[i].link, r.links[i]);
      EXPECT_EQ(plan.shortcuts[i].arguments, "");
      EXPECT_EQ(plan.shortcuts[i].icon, 0);
    }
  }
}

TEST(InstallPlan, ProgramGroupLinksAndEntry) {
  // With no box ticked the plan holds nothing but the fixed shortcuts, so their indexes start at
  // 0.
  const InstallPlan plan = PlanInstall(Choices(false, false, false), Folders());
  EXPECT_EQ(plan.programFile, kE);
  EXPECT_EQ(plan.programGroup, kGroup);
  const struct {
    std::string link, arguments;
    int icon;
  } links[] = {
      {std::string(kGroup) + "\\Uninstall Glimmerfall.lnk", "-uninstall", 1},
      {"C:\\Prog\\Glimmerfall\\Uninstall Glimmerfall.lnk", "-uninstall", 1},
      {std::string(kGroup) + "\\Glimmerfall.lnk", "", 0},
  };
  ASSERT_EQ(plan.shortcuts.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(plan.shortcuts[i].link, links[i].link);
    EXPECT_EQ(plan.shortcuts[i].arguments, links[i].arguments);
    EXPECT_EQ(plan.shortcuts[i].icon, links[i].icon);
  }
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Glimmerfall";
  ASSERT_EQ(plan.registry.size(), 2u);
  EXPECT_EQ(plan.registry[0].key, key);
  EXPECT_EQ(plan.registry[0].name, "DisplayName");
  EXPECT_EQ(plan.registry[0].value, "Glimmerfall");
  EXPECT_EQ(plan.registry[1].name, "UninstallString");
  // The program path is followed by the same argument that the uninstall links pass.
  EXPECT_EQ(plan.registry[1].value, std::string(kE) + " -uninstall");
  EXPECT_EQ(plan.foldersAfterwards, std::vector<std::string>{"C:\\Prog\\Glimmerfall\\Temp"});
  EXPECT_EQ(plan.screensaverFile, "C:\\windows\\system32\\Glimmerfall.scr");
}

// A link that could not be made is not listed; the other lines stay in their order.
TEST(InstallPlan, LinksNotMadeAreLeftOutOfTheList) {
  const InstallPlan plan = PlanInstall(Choices(true, true, true), Folders());
  // One flag for each entry of plan.shortcuts, in the same order: desktop, start menu, quick
  // launch, then the three fixed links. The false at index 2 drops the quick launch line alone.
  const std::vector<bool> made = {true, true, false, true, true, true};
  EXPECT_EQ(package::UninstallListText(plan, made), Lines(Join(Head(), {kDesktopLink, kStartLink}, GroupAndTail())));
}

// The installer copy's own files in the temporary folder go into the list before the folder.
TEST(InstallPlan, PackageLeftoversAreListedBeforeTheFolder) {
  InstallChoices choices = Choices(false, false, false);
  choices.leftovers = {"C:\\Temp\\Glimmerfall_install.exe", "C:\\Temp\\Angepasste.ini"};
  std::vector<std::string> tail = GroupAndTail();
  // The position before the end puts the leftovers ahead of the last line, which is the install
  // folder itself.
  tail.insert(tail.end() - 1, choices.leftovers.begin(), choices.leftovers.end());
  EXPECT_EQ(package::UninstallListText(PlanInstall(choices, Folders()), {}), Lines(Join(Head(), {}, tail)));
}

// The target is used as typed: "C:\" and the program name give a doubled separator.
TEST(InstallPlan, TargetFolderAsTyped) {
  InstallChoices choices = Choices(false, false, false);
  // The escapes stand for two backslashes after the colon; both must survive in the program path
  // and in the list.
  choices.targetFolder = "C:\\\\Glimmerfall";
  const InstallPlan plan = PlanInstall(choices, Folders());
  EXPECT_EQ(plan.programFile, "C:\\\\Glimmerfall\\Glimmerfall.exe");
  // The install folder is the last planned line, so back() reaches it whatever the number of
  // links.
  EXPECT_EQ(plan.uninstallLines.back().text, "*C:\\\\Glimmerfall");
}

}  // namespace
