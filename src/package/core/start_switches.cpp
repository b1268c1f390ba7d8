/*
 * Takes the path and the wish to install from the command line and the program's file name,
 * without touching the file system.
 */
#include "package/core/start_switches.h"

#include "text/core/upper_case.h"

namespace package {

std::string PathAfterPlus(const std::string& commandLine) {
  const std::size_t first = commandLine.find('+');
  if (first == std::string::npos) return std::string();
  std::string path = commandLine.substr(first + 1);
  // Inner plus signs stay: "-install+C:\a+b+" gives "C:\a+b".
  if (!path.empty() && path.back() == '+') path.pop_back();
  return path;
}

bool WantsInstallDialog(const std::string& commandLine, const std::string& programPath) {
  if (commandLine == "-install") return true;
  // Tested before the file name, so Setup.exe started with "-uninstall+" opens no install dialog.
  if (commandLine.compare(0, 10, "-uninstall") == 0) return false;
  const std::size_t slash = programPath.find_last_of('\\');
  const std::string name = text::UpperCase1252(slash == std::string::npos ? programPath : programPath.substr(slash + 1));
  return name.find("INSTALL") != std::string::npos || name.find("SETUP") != std::string::npos;
}

}  // namespace package
