// The program's identity as its windows, settings and single-instance protocol use it.
#pragma once
#include <string>

namespace sys {

constexpr const char* kProgramName = "Glimmerfall";  // string resource 128
constexpr const char* kProgramVersion = "2.01";
// Names of the single-instance protocol: the mutex and the registered activation message.
constexpr const char* kInstanceMutexName = "Glimmerfall";
constexpr const char* kActivationMessageName = "Glimmerfall";
constexpr unsigned kCommandLineTransferId = 10100;  // dwData of WM_COPYDATA with a command line

// Program name, a blank, the version and " Free": the main window's title.
std::string MainWindowTitle(const std::string& programName);

}  // namespace sys
