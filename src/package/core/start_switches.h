// The package, install and uninstall switches of the command line, decided from the text alone.
#pragma once
#include <string>

namespace package {

// The text after the first "+" to the end, one closing "+" dropped: the package path of
// "-install+" and the list path of "-uninstall+", whatever "+" they hold. Empty without "+".
std::string PathAfterPlus(const std::string& commandLine);

// True when the start opens the install dialog: the command line is exactly "-install", or it
// does not begin with "-uninstall" and the program's file name (after its last "\") holds
// "install" or "setup" in any letter case.
bool WantsInstallDialog(const std::string& commandLine, const std::string& programPath);

}  // namespace package
