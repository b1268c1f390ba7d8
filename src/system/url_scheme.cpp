/*
 * Registers the URL scheme by comparing the stored open command with the one UrlCommandText
 * builds, and rewrites command, icon and root entries only when they differ. Removal makes the
 * same comparison against a given path before it deletes the tree. The installed path is shared
 * process-wide state, so it has to be set before RegisterUrlScheme runs to have an effect.
 */
#include "system/url_scheme.h"
#include "system/process_state.h"

#include "system/autostart.h"
#include "system/core/registration_text.h"
#include "framework/handles.h"

namespace sys {

namespace {

std::string& InstalledPath() {
  static std::string path;
  return path;
}

// A null `name` sets the key's default value.
LONG SetDefaultText(HKEY key, const char* name, const std::string& text) {
  return ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

}  // namespace

void SetInstalledProgramPath(const std::string& path) { InstalledPath() = path; }
const std::string& InstalledProgramPath() { return InstalledPath(); }

bool RegisterUrlScheme() {
  const std::string scheme = kUrlScheme;
  fw::RegKey command;
  if (command.Create(HKEY_CLASSES_ROOT, (scheme + "\\shell\\open\\command").c_str(), KEY_ALL_ACCESS) != ERROR_SUCCESS)
    return true;

  char stored[500] = {};
  // One byte is held back for a closing zero, as a registry string may lack its own. A command
  // over 499 bytes fails the query and counts as empty, hence as different.
  DWORD bytes = sizeof stored - 1;
  DWORD type = 0;
  if (::RegQueryValueExA(command.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(stored), &bytes) !=
      ERROR_SUCCESS)
    stored[0] = '\0';
  stored[sizeof stored - 1] = '\0';

  const std::string running = ProgramPath();
  const std::string& installed = InstalledProgramPath();
  // The command prefers the installed copy, while the icon below points to the running file.
  const std::string text = UrlCommandText(installed.size() > 3 ? installed : running);

  if (::lstrcmpiA(stored, text.c_str()) != 0) {
    SetDefaultText(command.Get(), nullptr, text);
    fw::RegKey icon;
    if (icon.Create(HKEY_CLASSES_ROOT, (scheme + "\\DefaultIcon").c_str(), KEY_ALL_ACCESS) == ERROR_SUCCESS)
      SetDefaultText(icon.Get(), nullptr, running);
    fw::RegKey root;
    if (root.Create(HKEY_CLASSES_ROOT, scheme.c_str(), KEY_ALL_ACCESS) == ERROR_SUCCESS) {
      SetDefaultText(root.Get(), nullptr, kUrlSchemeDescription);
      SetDefaultText(root.Get(), "URL Protocol", "");
    }
  }

  fw::RegKey open;
  if (open.Open(HKEY_CLASSES_ROOT, (scheme + "\\shell\\open").c_str(), KEY_ALL_ACCESS) == ERROR_SUCCESS) {
    // With a subkey name, the subkey itself goes too.
    ::RegDeleteTreeA(open.Get(), "ddexec");
    ::RegDeleteTreeA(open.Get(), "ddeexec");
  }
  return true;
}

void UnregisterUrlSchemeOf(const std::string& programPath) {
  const std::string scheme = kUrlScheme;
  char stored[500] = {};
  {
    // The inner block ends this key object's life before the tree containing the key is deleted.
    fw::RegKey command;
    if (command.Open(HKEY_CLASSES_ROOT, (scheme + "\\shell\\open\\command").c_str(), KEY_READ) != ERROR_SUCCESS)
      return;
    DWORD bytes = sizeof stored - 1;
    // An unreadable command cannot be matched to `programPath`, so the scheme stays.
    if (::RegQueryValueExA(command.Get(), nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(stored), &bytes) !=
        ERROR_SUCCESS)
      return;
    stored[sizeof stored - 1] = '\0';
  }
  if (::lstrcmpiA(stored, UrlCommandText(programPath).c_str()) == 0) ::RegDeleteTreeA(HKEY_CLASSES_ROOT, scheme.c_str());
}

}  // namespace sys
