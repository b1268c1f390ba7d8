// The shell's "open" verb in one place. Addresses that came from settings, downloads or
// packages go through OpenWebAddress, which opens only http:// and https:// addresses, so a
// file path, a program or a network share never starts from a click.
#pragma once
#include <string>

#include "framework/win32.h"

namespace fw {

// The shell as a role: objects that start things get one at construction (the system's by
// default), tests pass one that records what would have been started.
class Shell {
 public:
  // Opens the target as given: for the program's own file and other targets the program built.
  // False for an empty target or when the shell refused.
  bool Open(HWND owner, const std::string& target, const char* parameters, int show);
  // Opens `address` only when it is a web address; false (and nothing opened) otherwise.
  bool OpenWebAddress(HWND owner, const std::string& address, int show = SW_SHOWNORMAL);

 protected:
  ~Shell() = default;

 private:
  // The call that reaches the shell; true when it accepted the target.
  virtual bool Execute(HWND owner, const std::string& target, const char* parameters, int show) = 0;
};

// The system's shell ("open" through ShellExecute).
Shell& SystemShell();

// The system shell's two calls, for code that has no shell of its own to pass.
inline bool ShellOpen(HWND owner, const std::string& target, const char* parameters, int show) {
  return SystemShell().Open(owner, target, parameters, show);
}
inline bool OpenWebAddress(HWND owner, const std::string& address, int show = SW_SHOWNORMAL) {
  return SystemShell().OpenWebAddress(owner, address, show);
}

}  // namespace fw
