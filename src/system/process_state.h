// Process-wide start-up state: the command line as received and the activation message.
#pragma once
#include <string>

#include "framework/win32.h"

namespace sys {

// The command line exactly as the entry point received it (without the program path), never
// trimmed. Set once by the run function before anything reads it.
const std::string& CommandLine();
void SetCommandLine(const std::string& commandLine);

// RegisterWindowMessageA("Glimmerfall"): the same number in every process of the desktop.
UINT ActivationMessage();

// The full path of the running program file (up to MAX_PATH characters).
std::string ProgramPath();

}  // namespace sys
