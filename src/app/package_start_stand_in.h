// Stand-in for the package step of the start (the package welcome and hand-over): until it
// exists, no start is a package start.
#pragma once
#include <string>

namespace app::stand_in {

// True when the package step handled the start and the program ends.
bool PackageStart(const std::string& commandLine);

}  // namespace app::stand_in
