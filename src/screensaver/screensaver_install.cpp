/*
 * Puts a copy of a program file where Windows can run it as a screensaver and names that copy in
 * the user's desktop settings. Both install functions build the target path, copy over whatever is
 * there and then register; their result reports the copy alone. Unregistering reads the stored
 * path first and acts only on a match.
 */
#include "screensaver/screensaver_install.h"

#include <shlobj.h>

#include "framework/handles.h"
#include "screensaver/core/picture_list.h"
#include "system/process_state.h"
#include "system/program_name.h"
#include "system/registry_values.h"

namespace screensaver {

namespace {

const char* const kDesktopKey = "Control Panel\\Desktop";

bool WriteText(const char* name, const std::string& value) {
  // The stored size is the text length without the terminating zero.
  return sys::RegWriteValue(HKEY_CURRENT_USER, kDesktopKey, name, value.c_str(), static_cast<DWORD>(value.size()),
                            REG_SZ);
}

}  // namespace

std::string ScreensaverTarget(const std::string& folder) {
  // A folder that already ends in a backslash, such as a drive root, would otherwise give two in a
  // row.
  return ReduceDoubledBackslashes(folder + "\\" + sys::ProgramName() + ".scr");
}

bool CopyOverReadOnly(const std::string& source, const std::string& target) {
  ::SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE);
  // CopyFileA fails on a read-only target and passes the source's attributes on, so a read-only
  // source would block the next copy if they were not reset first.
  return ::CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
}

bool RegisterScreensaver(const std::string& path) {
  const bool program = WriteText("SCRNSAVE.EXE", path);
  const bool active = WriteText("ScreenSaveActive", "1");
  return program && active;
}

void UnregisterScreensaver(const std::string& path) {
  fw::RegKey desktop;
  if (desktop.Open(HKEY_CURRENT_USER, kDesktopKey, KEY_ALL_ACCESS) != ERROR_SUCCESS) return;
  char stored[MAX_PATH * 2] = {};
  // WriteText stores no terminating zero; the zeroed buffer with one byte held back ends the text
  // on reading.
  DWORD bytes = sizeof stored - 1;
  if (::RegQueryValueExA(desktop.Get(), "SCRNSAVE.EXE", nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &bytes) !=
      ERROR_SUCCESS)
    return;
  stored[sizeof stored - 1] = '\0';
  if (::lstrcmpiA(stored, path.c_str()) != 0) return;
  ::RegDeleteValueA(desktop.Get(), "SCRNSAVE.EXE");
  WriteText("ScreenSaveActive", "0");
}

bool InstallAsScreensaver(HWND page) {
  BOOL active = FALSE;
  if (::SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) && !active)
    ::SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);  // the registry makes it last

  char appData[MAX_PATH] = {};
  if (!::SHGetSpecialFolderPathA(nullptr, appData, CSIDL_APPDATA, TRUE)) return false;
  const std::string folder = std::string(appData) + "\\" + sys::ProgramName();
  ::CreateDirectoryA(folder.c_str(), nullptr);  // an existing folder is fine
  const std::string target = ScreensaverTarget(folder);
  const bool copied = CopyOverReadOnly(sys::ProgramPath(), target);
  RegisterScreensaver(target);
  // Comes last, because Windows looks up the registered program when this command arrives.
  if (page) ::SendMessageA(page, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  return copied;
}

bool InstallScreensaverFile(const std::string& source, bool registerIt) {
  char system[MAX_PATH] = {};
  if (!::GetSystemDirectoryA(system, MAX_PATH)) return false;
  const std::string target = ScreensaverTarget(system);
  const bool copied = CopyOverReadOnly(source, target);
  if (registerIt) RegisterScreensaver(target);
  return copied;
}

}  // namespace screensaver
