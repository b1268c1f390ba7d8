/*
 * Shares one function-local string between the command line's setter and getter, registers the
 * activation message once per process, and asks Windows for the program's path.
 */
#include "system/process_state.h"

#include <vector>

#include "system/core/program_info.h"

namespace sys {

namespace {

std::string& StoredCommandLine() {
  static std::string commandLine;
  return commandLine;
}

}  // namespace

const std::string& CommandLine() { return StoredCommandLine(); }

void SetCommandLine(const std::string& commandLine) { StoredCommandLine() = commandLine; }

UINT ActivationMessage() {
  static const UINT message = ::RegisterWindowMessageA(sys::kActivationMessageName);
  return message;
}

std::string ProgramPath() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    // A cut-off path reports the whole buffer size, so only a smaller n is complete; the buffer
    // grows 260, 520, 1040.
    DWORD n = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    if (n < path.size()) return std::string(path.data(), n);
    path.resize(path.size() * 2);  // cut off: the path is longer than the buffer
  }
}

}  // namespace sys
