// The "flurrix:" URL scheme, through which links on web pages start the program (or reach the
// running instance) with the link as the command line.
#pragma once
#include <string>

namespace sys {

// The installed program's path, set by the installer; used for the command when it is longer
// than 3 characters. Process-wide.
void SetInstalledProgramPath(const std::string& path);
const std::string& InstalledProgramPath();

// Writes the scheme under HKEY_CLASSES_ROOT when its command differs (ignoring case) from the
// one this program would write, and always removes the "ddexec" and "ddeexec" subkeys of
// "flurrix\shell\open" so that the shell starts the program instead of talking DDE. Registry
// failures end it early; the result is always true.
bool RegisterUrlScheme();

// Removes the scheme when its command starts `programPath` (an uninstalled copy); a scheme that
// another copy registered stays.
void UnregisterUrlSchemeOf(const std::string& programPath);

}  // namespace sys
