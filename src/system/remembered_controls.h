// Remembers the contents of a dialog's direct child controls in a registry key of their own
// (one string value per control, named by its id in lower-case hex) and puts them back.
#pragma once
#include <string>

#include "framework/win32.h"

namespace sys {

// `subkey` is relative to the current user's root.
void RememberControls(HWND dialog, const std::string& subkey);
void RestoreControls(HWND dialog, const std::string& subkey);

}  // namespace sys
