// The start decisions taken from the command line and the program's path.
#include "app/core/start_plan.h"

#include <gtest/gtest.h>

namespace {

using app::RunMode;

// Serves the failure text alone, so that a wrong mode is reported as a word.
const char* ModeName(RunMode mode) {
  switch (mode) {
    case RunMode::Normal: return "normal";
    case RunMode::Preview: return "preview";
    case RunMode::Screensaver: return "screensaver";
  }
  // Reached by a value that is none of the enumerators; without it such a value would run off the
  // end of the function.
  return "?";
}

// A row gives one command line and program path with the full plan expected from them, because the
// parts can combine: "-bg" with a .scr program is both a background start and the screensaver.
TEST(StartPlan, CommandLineTable) {
  struct Case {
    const char* commandLine;
    const char* program;
    // The switch counts at the very start of the untrimmed line: "-help" is taken, while " -help"
    // with a leading blank and "-x -help" are not.
    bool help;
    // Runs from the first # up to the next one, so "-help#Uhr#Rest" gives "#Uhr".
    const char* anchor;
    // A switch outranks the extension: "/c" with a .scr program is Normal, "/s" with an .exe is
    // Screensaver. Without a deciding switch the file's own extension counts, in either case of
    // letters; a folder named G.scr does not.
    RunMode mode;
    // The number behind the p switch, as in "/p 1234". A "/p" without a number is no preview and
    // leaves the mode to the extension: Normal for .exe, Screensaver for .scr.
    std::intptr_t preview;
    // The switch has to be the whole line apart from blanks around it: " -bg" counts, "-bg -x"
    // does not.
    bool background;
    // Set when "flurrix:" stands anywhere in the line, in either case of letters. It turns off the
    // rest: "-help#x flurrix:y" shows no help, and a .scr program stays Normal.
    bool link;
    // Not the same test as link: it wants the lower-case word but no colon. "FLURRIX:-bg" is
    // therefore a link without it, and "-flurrix" has it without being a link.
    bool selfHandOver;
  } cases[] = {
      // command line                      program                         help   anchor                       mode                  preview bg     link   self
      {"",                                 "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, false, false},
      {"-help",                            "C:\\G\\Glimmerfall.exe",       true,  "",                          RunMode::Normal,      0,      false, false, false},
      {"-help#EigeneNachrichtenquellen",   "C:\\G\\Glimmerfall.exe",       true,  "#EigeneNachrichtenquellen", RunMode::Normal,      0,      false, false, false},
      {"-help#Uhr#Rest",                   "C:\\G\\Glimmerfall.exe",       true,  "#Uhr",                      RunMode::Normal,      0,      false, false, false},
      {" -help",                           "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, false, false},
      {"-x -help",                         "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, false, false},
      {"/p 1234",                          "C:\\G\\Glimmerfall.scr",       false, "",                          RunMode::Preview,     1234,   false, false, false},
      {"-P 77",                            "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Preview,     77,     false, false, false},
      {"/p",                               "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, false, false},
      {"/p 1",                             "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Preview,     1,      false, false, false},
      {"/p  ",                             "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, false, false},
      {"/p",                               "C:\\G\\Glimmerfall.scr",       false, "",                          RunMode::Screensaver, 0,      false, false, false},
      {"/S",                               "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Screensaver, 0,      false, false, false},
      {"/s",                               "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Screensaver, 0,      false, false, false},
      {"  /s  ",                           "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Screensaver, 0,      false, false, false},
      {"/c",                               "C:\\G\\Glimmerfall.scr",       false, "",                          RunMode::Normal,      0,      false, false, false},
      {"/c:4567",                          "C:\\G\\GLIMMERFALL.SCR",       false, "",                          RunMode::Normal,      0,      false, false, false},
      {"",                                 "C:\\G\\Glimmerfall.ScR",       false, "",                          RunMode::Screensaver, 0,      false, false, false},
      {"",                                 "C:\\G.scr\\Glimmerfall.exe",   false, "",                          RunMode::Normal,      0,      false, false, false},
      {"-bg",                              "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      true,  false, false},
      {" -bg",                             "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      true,  false, false},
      {"-bg -x",                           "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, false, false},
      {"-bg",                              "C:\\G\\Glimmerfall.scr",       false, "",                          RunMode::Screensaver, 0,      true,  false, false},
      {"\"flurrix:addnews?x\"",            "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, true,  true},
      // A link's text is the web page's: none of the switches inside it counts.
      {"\"flurrix:x\" -install+C:\\x.exe /s\"", "C:\\G\\Glimmerfall.exe",  false, "",                          RunMode::Normal,      0,      false, true,  true},
      {"-help#x flurrix:y",                "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, true,  true},
      {"flurrix:/p 1234",                  "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, true,  true},
      {"flurrix:x",                        "C:\\G\\Glimmerfall.scr",       false, "",                          RunMode::Normal,      0,      false, true,  true},
      {"FLURRIX:-bg",                      "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, true,  false},
      {"-flurrix",                         "C:\\G\\Glimmerfall.exe",       false, "",                          RunMode::Normal,      0,      false, false, true},
  };
  for (const Case& c : cases) {
    const app::StartPlan plan = app::AnalyseCommandLine(c.commandLine, c.program);
    const std::string row = std::string("'") + c.commandLine + "' with " + c.program;
    // EXPECT rather than ASSERT, so one run reports every wrong field of a row and goes on to the
    // next row.
    EXPECT_EQ(plan.help, c.help) << row;
    EXPECT_EQ(plan.helpAnchor, c.anchor) << row;
    EXPECT_EQ(plan.mode, c.mode) << row << ": " << ModeName(plan.mode);
    EXPECT_EQ(plan.saverSwitch.preview, c.preview) << row;
    EXPECT_EQ(plan.background, c.background) << row;
    EXPECT_EQ(plan.link, c.link) << row;
    EXPECT_EQ(plan.selfHandOver, c.selfHandOver) << row;
  }
}

// The first check is the counterpart: an uninstall switch in a line without a link is recognised.
// Once "flurrix:" follows, the line is a link and the switch stays off.
TEST(StartPlan, LinkNeverReachesTheInstallOrUninstallSteps) {
  EXPECT_TRUE(app::AnalyseCommandLine("-uninstall+C:\\G\\list.ini", "C:\\G\\Glimmerfall.exe").uninstallSwitch);
  EXPECT_FALSE(app::AnalyseCommandLine("-uninstall", "C:\\G\\Glimmerfall.exe").link);
  const app::StartPlan link = app::AnalyseCommandLine("-uninstall flurrix:x", "C:\\G\\Glimmerfall.exe");
  EXPECT_TRUE(link.link);
  EXPECT_FALSE(link.uninstallSwitch);
}

TEST(StartPlan, ScreensaverSwitchLetterAndHandle) {
  struct Case {
    const char* trimmed;
    // The letter behind the first slash or dash, in lower case, and 0 (the null character, not the
    // digit) when nothing follows it. Text before it is skipped, so "a/s" gives 's', but the dash
    // inside "C:\\a-b /s" comes first and gives 'b'.
    char letter;
    // The blank before the number is optional, as "/p12345" shows, and a sign is read too: "/p -1"
    // gives -1.
    std::intptr_t preview;
  } cases[] = {
      {"", 0, 0},           {"/", 0, 0},          {"x-", 0, 0},        {"/P 1234", 'p', 1234},
      {"a/s", 's', 0},      {"-bg", 'b', 0},      {"/p12345", 'p', 12345}, {"/p -1", 'p', -1},
      {"C:\\a-b /s", 'b', 0},
  };
  for (const Case& c : cases) {
    // The text goes in as it stands; removing outer blanks is the caller's part, done by
    // TrimCommandLine.
    const app::ScreensaverSwitch s = app::FindScreensaverSwitch(c.trimmed);
    EXPECT_EQ(s.letter, c.letter) << c.trimmed;
    EXPECT_EQ(s.preview, c.preview) << c.trimmed;
  }
}

TEST(StartPlan, TrimExtensionAndFolder) {
  EXPECT_EQ(app::TrimCommandLine(" \t/s \r\n"), "/s");
  EXPECT_EQ(app::TrimCommandLine("  "), "");
  // The byte 0xA0 counts as a blank in some locales, so this row ties trimming to the plain
  // characters above. The x is no hex digit and therefore ends the escape before it.
  EXPECT_EQ(app::TrimCommandLine("\xA0x\xA0"), "\xA0x\xA0");  // a non-breaking space is no blank
  // The extension comes without its dot and in lower case, so callers can compare it with "scr"
  // directly.
  EXPECT_EQ(app::ProgramExtension("C:\\G\\Glimmerfall.SCR"), "scr");
  EXPECT_EQ(app::ProgramExtension("Glimmerfall"), "");
  // The folder has no closing backslash, so a caller that appends a file name has to add one.
  EXPECT_EQ(app::ProgramFolder("C:\\Programme\\Glimmerfall\\Glimmerfall.exe"), "C:\\Programme\\Glimmerfall");
  // A bare file name gives an empty folder, not "." or the current directory.
  EXPECT_EQ(app::ProgramFolder("Glimmerfall.exe"), "");
}

}  // namespace
