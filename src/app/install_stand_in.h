// Stand-ins for the install and uninstall step of the start: until the installer and the
// uninstaller exist, neither handles a start, and nothing has been uninstalled.
#pragma once
#include <string>

namespace app::stand_in {

bool InstallDispatch(const std::string& commandLine);
// Called only for a command line that begins with "-uninstall".
bool UninstallDispatch(const std::string& commandLine);
// Set once the uninstaller has removed the program.
bool Uninstalled();
// Deletes the autostart value `name` from the current user's Run key.
bool DisableAutostart(const std::string& name);

}  // namespace app::stand_in
