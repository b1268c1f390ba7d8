// The run function: command line, run mode, single instance, message loop and shut-down.
#pragma once
#include <string>

namespace app {

int Run(const std::string& commandLine, int show);

}  // namespace app
