// Stand-in for the install step of the start: until the installer exists, it handles no start.
#pragma once
#include <string>

namespace app::stand_in {

bool InstallDispatch(const std::string& commandLine);

}  // namespace app::stand_in
