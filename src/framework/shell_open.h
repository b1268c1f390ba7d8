// The shell's "open" verb in one place. Addresses that came from settings, downloads or
// packages go through OpenWebAddress, which opens only http:// and https:// addresses, so a
// file path, a program or a network share never starts from a click.
#pragma once
#include <string>

#include "framework/win32.h"

namespace fw {

// The call that reaches the shell; true when it accepted the target. Replaceable for tests.
using ShellOpenFunction = bool (*)(HWND owner, const std::string& target, const char* parameters, int show);

// Installs `open` as the shell call (nullptr restores the real one); returns the previous one.
ShellOpenFunction SetShellOpenFunction(ShellOpenFunction open);

// Opens the target as given: for the program's own file and other targets the program built.
bool ShellOpen(HWND owner, const std::string& target, const char* parameters, int show);

// Opens `address` only when it is a web address; false (and nothing opened) otherwise.
bool OpenWebAddress(HWND owner, const std::string& address, int show = SW_SHOWNORMAL);

}  // namespace fw
