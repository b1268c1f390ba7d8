// What a start does, decided from the command line and the program's own path alone: the
// help request, the screensaver switch and its preview window, the background start and the
// "flurrix:" link hand-over.
#pragma once
#include <cstdint>
#include <string>

namespace app {

enum class RunMode { Normal, Preview, Screensaver };

struct ScreensaverSwitch {
  char letter = 0;              // lower case; 0 when there is no switch
  std::intptr_t preview = 0;  // the host window of a "p" switch (sign-extended like a handle), 0 if none
};

struct StartPlan {
  // A "flurrix:" link: web pages choose its text, so it is never read for switches.
  bool link = false;
  bool help = false;
  std::string helpAnchor;       // "#" + topic, or empty
  bool uninstallSwitch = false; // begins with "-uninstall"
  ScreensaverSwitch saverSwitch;
  RunMode mode = RunMode::Normal;
  bool background = false;      // "-bg" within fewer than 5 characters
  bool selfHandOver = false;    // the link goes to the own main window once it exists
};

// Holds "flurrix:" in any letter case (the scheme part of a URL ignores case).
bool IsLinkHandOver(const std::string& commandLine);
// "-help" at position 0.
bool IsHelpRequest(const std::string& commandLine);
// "#" + the text from the first '#' up to the next '#' or the end; empty without a '#'.
std::string HelpAnchor(const std::string& commandLine);
// Leading and trailing blanks, tabs and line ends removed. Multibyte-safe: no lead or trail
// byte of a Windows code page is one of these.
std::string TrimCommandLine(const std::string& commandLine);
// The text after the last '.', lower-cased (ASCII).
std::string ProgramExtension(const std::string& programPath);
// The path up to its last '\' (without it); empty when there is none.
std::string ProgramFolder(const std::string& programPath);
// The first '/' or '-' of the trimmed command line and the letter after it.
ScreensaverSwitch FindScreensaverSwitch(const std::string& trimmedCommandLine);
RunMode ChooseRunMode(const ScreensaverSwitch& saverSwitch, const std::string& extension);

StartPlan AnalyseCommandLine(const std::string& commandLine, const std::string& programPath);

}  // namespace app
