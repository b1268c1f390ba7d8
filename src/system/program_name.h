// The program name as the string table holds it (resource 128).
#pragma once
#include <string>

namespace sys {

// String resource 128, or the built-in name when the resource cannot be loaded.
std::string ProgramName();

}  // namespace sys
