// The shell folders the installer writes links into, and the folders the uninstaller must never
// remove, as this machine names them.
#pragma once
#include <string>

#include "package/core/uninstall_list.h"

namespace package {

// A special folder (CSIDL_...) without a trailing "\"; empty when the system has none.
std::string SpecialFolder(int csidl);

// "...\Microsoft\Internet Explorer\Quick Launch" of the current user's application data.
std::string QuickLaunchFolder();

// The long, full form of a path (8.3 short names and "." or ".." resolved) as far as the path
// exists; the text as it is otherwise.
std::string LongCanonicalPath(const std::string& path);

// The scope of an uninstall list that lies in `installFolder`: both installer scopes' link and
// programs folders, the system folder, and the profile and system folders as protected; every
// folder in its long, canonical form.
UninstallScope ScopeOfInstallation(const std::string& installFolder, const std::string& programName);

}  // namespace package
