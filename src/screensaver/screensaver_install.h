// Making the program the system's screensaver: a copy of the program file registered under
// "Control Panel\Desktop" for the current user.
#pragma once
#include <string>

#include "framework/win32.h"

namespace screensaver {

// The "Testen" button: switches screen saving on for the session, copies the running program
// to the application-data folder as name + ".scr" (read-only cleared, overwritten), registers
// the copy and asks the system through `page` to start it now. False when the copy failed.
bool InstallAsScreensaver(HWND page);

// For the package installer: copies `source` into the system folder as name + ".scr" and,
// when `registerIt` is set, registers it. False when the copy failed.
bool InstallScreensaverFile(const std::string& source, bool registerIt);

// The two steps both use, for their tests as well.
// `folder` + "\" + name + ".scr" with doubled backslashes reduced.
std::string ScreensaverTarget(const std::string& folder);
// Clears the read-only attribute of `target` and copies `source` over it.
bool CopyOverReadOnly(const std::string& source, const std::string& target);
// "SCRNSAVE.EXE" = `path`, "ScreenSaveActive" = "1" under HKCU "Control Panel\Desktop".
bool RegisterScreensaver(const std::string& path);
// When "SCRNSAVE.EXE" names `path` (a removed copy): the value goes and "ScreenSaveActive"
// becomes "0". Another screensaver stays registered.
void UnregisterScreensaver(const std::string& path);

}  // namespace screensaver
