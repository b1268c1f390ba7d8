/*
 * Keeps the process-wide command line in one function-local static and asks Windows for the
 * activation message number and the program path.
 */
#include "app/process_state.h"

#include "app/core/start_plan.h"

namespace app {

namespace {

std::string& StoredCommandLine() {
  static std::string commandLine;
  return commandLine;
}

}  // namespace

const std::string& CommandLine() { return StoredCommandLine(); }

void SetCommandLine(const std::string& commandLine) { StoredCommandLine() = commandLine; }

UINT ActivationMessage() {
  static const UINT message = ::RegisterWindowMessageA(kActivationMessageName);
  return message;
}

std::string ProgramPath() {
  char path[MAX_PATH + 1] = {};
  // A failed call returns length 0, which gives an empty path.
  DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
}

}  // namespace app
