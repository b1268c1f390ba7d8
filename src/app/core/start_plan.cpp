/*
 * Turns the command line and program path into a StartPlan, without touching the system.
 * AnalyseCommandLine tests for a link first and stops there if it finds one; otherwise it fills in
 * help, uninstall, screensaver switch, run mode and background start, each from its own look at
 * the text. The run mode needs the switch, so that is found first.
 */
#include "app/core/start_plan.h"

#include "system/core/settings_values.h"
#include "text/core/trim.h"

namespace app {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string text) {
  for (char& c : text) c = LowerAscii(c);
  return text;
}

// Searching backwards from position 0 can match only at the start, so the rest is not scanned.
bool BeginsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool IsLinkHandOver(const std::string& commandLine) {
  return LowerAscii(commandLine).find("flurrix:") != std::string::npos;
}

bool IsHelpRequest(const std::string& commandLine) { return BeginsWith(commandLine, "-help"); }

std::string HelpAnchor(const std::string& commandLine) {
  size_t first = commandLine.find('#');
  if (first == std::string::npos) return std::string();
  size_t next = commandLine.find('#', first + 1);
  // The second "#" is left out: "-help #tray#x" gives "#tray".
  return "#" + commandLine.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
}

std::string TrimCommandLine(const std::string& commandLine) { return text::Trim(commandLine, text::kAllBlanks); }

std::string ProgramExtension(const std::string& programPath) {
  size_t dot = programPath.rfind('.');
  return dot == std::string::npos ? std::string() : LowerAscii(programPath.substr(dot + 1));
}

std::string ProgramFolder(const std::string& programPath) {
  size_t slash = programPath.rfind('\\');
  return slash == std::string::npos ? std::string() : programPath.substr(0, slash);
}

ScreensaverSwitch FindScreensaverSwitch(const std::string& trimmed) {
  ScreensaverSwitch result;
  size_t at = trimmed.find_first_of("/-");
  // A "/" or "-" as the last character has no letter after it and counts as no switch.
  if (at == std::string::npos || at + 1 >= trimmed.size()) return result;
  result.letter = LowerAscii(trimmed[at + 1]);
  // "/p 1234": the number starts right after the letter; "/p" alone or "/p 1" is too short.
  if (result.letter == 'p' && trimmed.size() > at + 3)
    result.preview = static_cast<std::intptr_t>(sys::AtoiValue(trimmed.substr(at + 2)));
  return result;
}

RunMode ChooseRunMode(const ScreensaverSwitch& saverSwitch, const std::string& extension) {
  // The order decides: a preview window beats everything, and "c" is tested before the extension
  // so that a .scr started with "/c" runs normally. A .scr without a switch becomes the
  // screensaver.
  if (saverSwitch.preview != 0) return RunMode::Preview;
  if (saverSwitch.letter == 'c') return RunMode::Normal;
  if (saverSwitch.letter == 's' || extension == "scr") return RunMode::Screensaver;
  return RunMode::Normal;
}

StartPlan AnalyseCommandLine(const std::string& commandLine, const std::string& programPath) {
  StartPlan plan;
  // Set before the early return below, so that a link start carries it too.
  plan.selfHandOver = !commandLine.empty() && commandLine.find("flurrix") != std::string::npos;
  plan.link = IsLinkHandOver(commandLine);
  // The other fields keep their defaults, so "flurrix:x -uninstall" cannot trigger an uninstall.
  if (plan.link) return plan;  // a normal start that only hands the link over

  plan.help = IsHelpRequest(commandLine);
  if (plan.help) plan.helpAnchor = HelpAnchor(commandLine);
  plan.uninstallSwitch = BeginsWith(commandLine, "-uninstall");
  // Only this search gets the trimmed text; help and uninstall must stand at the very start of the
  // raw one.
  plan.saverSwitch = FindScreensaverSwitch(TrimCommandLine(commandLine));
  plan.mode = ChooseRunMode(plan.saverSwitch, ProgramExtension(programPath));
  // " -bg" has 4 characters and counts; "-bg /s" has 6 and does not.
  plan.background = commandLine.find("-bg") != std::string::npos && commandLine.size() < 5;
  return plan;
}

}  // namespace app
