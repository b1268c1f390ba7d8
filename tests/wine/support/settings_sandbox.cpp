#include "support/settings_sandbox.h"

#include <fstream>
#include <sstream>

#include "system/settings_store.h"

namespace testsupport {

SettingsSandbox::SettingsSandbox() { Clear(); }
SettingsSandbox::~SettingsSandbox() { Clear(); }

std::string SettingsSandbox::MirrorPath() {
  char folder[MAX_PATH] = {};
  ::GetWindowsDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\" + sys::MirrorFileName();
}

std::string SettingsSandbox::MirrorText() {
  std::ifstream file(MirrorPath(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void SettingsSandbox::Clear() {
  sys::Settings().UseReadFile(false, "");
  ::RegDeleteTreeA(HKEY_CURRENT_USER, sys::RegistryPath().c_str());
  ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Brightmoor");  // only goes when it is empty
  // Let the profile functions write out and drop what they hold of the file before it goes.
  ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, sys::MirrorFileName().c_str());
  ::DeleteFileA(MirrorPath().c_str());
}

}  // namespace testsupport
