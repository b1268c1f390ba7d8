// The run function: command line, run mode, single instance, message loop and shut-down.
#pragma once
#include <string>

namespace sys {
class SettingsStore;
}  // namespace sys

namespace app {

// Exit codes: 0 normally (and after a hand-over to the running instance), 1 after the help
// window, -1 after the screensaver preview; otherwise the code of the quit message.
int Run(sys::SettingsStore& settings, const std::string& commandLine, int show);

}  // namespace app
