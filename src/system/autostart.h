// The autostart entry: a value in the current user's Run key that starts the program in the
// background with Windows.
#pragma once
#include <string>

namespace sys {

// Writes "\"<program path>\" -bg" as REG_SZ under `valueName`; true when it was set.
bool EnableAutostart(const std::string& valueName);
// Deletes the value; true when it was deleted.
bool DisableAutostart(const std::string& valueName);
// True when the value exists and can be read. A value whose text differs from what this
// program would write now is rewritten, so that a moved program keeps starting.
bool CheckAutostart(const std::string& valueName);

}  // namespace sys
