/*
 * Asks Windows for its special folders and gathers them into the scope of an uninstall.
 * ScopeOfInstallation first collects the folders, then passes them through LongCanonicalPath, so
 * that short and long spellings of one existing folder end up alike.
 */
#include "package/shell_folders.h"

#include "framework/win32.h"

#include <shlobj.h>

namespace package {

std::string SpecialFolder(int csidl) {
  char path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return std::string();
  return NormaliseFolderPath(path);
}

std::string QuickLaunchFolder() {
  const std::string appData = SpecialFolder(CSIDL_APPDATA);
  return appData.empty() ? std::string() : appData + "\\Microsoft\\Internet Explorer\\Quick Launch";
}

std::string LongCanonicalPath(const std::string& path) {
  if (path.empty()) return path;
  char full[MAX_PATH] = {};
  const DWORD fullLength = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  // A length of MAX_PATH or more is the size needed, not a result: the buffer holds no usable path
  // then.
  if (fullLength == 0 || fullLength >= MAX_PATH) return path;
  // The longest part of the path that exists gets its long names; the rest keeps its text.
  std::string head = full, tail;
  // If only "C:\PROGRA~1" exists of "C:\PROGRA~1\A\B", `head` loses "\B" and then "\A", `tail`
  // grows to "\A\B", and the result is "C:\Program Files\A\B".
  while (!head.empty()) {
    char longPath[MAX_PATH] = {};
    const DWORD n = ::GetLongPathNameA(head.c_str(), longPath, MAX_PATH);
    if (n > 0 && n < MAX_PATH) return NormaliseFolderPath(longPath + tail);
    const std::size_t slash = head.find_last_of('\\');
    // A backslash at index 2 belongs to the drive root, so the search stops there.
    if (slash == std::string::npos || slash < 3) break;
    tail = head.substr(slash) + tail;
    head.resize(slash);
  }
  return NormaliseFolderPath(full);
}

UninstallScope ScopeOfInstallation(const std::string& installFolder, const std::string& programName) {
  UninstallScope scope;
  scope.installFolder = LongCanonicalPath(installFolder);
  scope.programName = programName;
  char system[MAX_PATH] = {};
  if (::GetSystemDirectoryA(system, MAX_PATH)) scope.systemFolder = NormaliseFolderPath(system);
  scope.linkFolders = {SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY), SpecialFolder(CSIDL_DESKTOPDIRECTORY),
                       SpecialFolder(CSIDL_COMMON_STARTMENU), SpecialFolder(CSIDL_STARTMENU), QuickLaunchFolder()};
  scope.programsFolders = {SpecialFolder(CSIDL_COMMON_PROGRAMS), SpecialFolder(CSIDL_PROGRAMS)};
  const int guarded[] = {CSIDL_PROFILE,        CSIDL_WINDOWS,         CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
                         CSIDL_COMMON_APPDATA, CSIDL_APPDATA,         CSIDL_LOCAL_APPDATA, CSIDL_PERSONAL,
                         CSIDL_COMMON_DOCUMENTS, CSIDL_MYPICTURES,    CSIDL_FONTS,         CSIDL_STARTUP,
                         CSIDL_COMMON_STARTUP};
  for (int csidl : guarded) {
    std::string folder = SpecialFolder(csidl);
    // Folders this machine lacks are left out here, whereas the link and programs lists keep them
    // as empty strings, which LongCanonicalPath returns unchanged.
    if (!folder.empty()) scope.protectedFolders.push_back(folder);
  }
  char temp[MAX_PATH] = {};
  if (::GetTempPathA(MAX_PATH, temp)) scope.protectedFolders.push_back(NormaliseFolderPath(temp));
  scope.systemFolder = LongCanonicalPath(scope.systemFolder);
  // `temp` stays empty when the system call fails, and `temporaryFolder` is then not set.
  if (temp[0]) scope.temporaryFolder = LongCanonicalPath(temp);
  scope.temporaryFiles = {programName + "_install.exe", "Angepasste.ini"};
  // Runs after the last push_back so that no entry misses the conversion.
  for (auto* list : {&scope.linkFolders, &scope.programsFolders, &scope.protectedFolders})
    for (std::string& folder : *list) folder = LongCanonicalPath(folder);
  return scope;
}

}  // namespace package
