#include "system/registry_settings_backend.h"

#include <vector>

#include "system/registry_values.h"
#include "framework/handles.h"

namespace sys {

bool RegistrySettingsBackend::ReadRegistryString(const std::string& subkey, const std::string& name,
                                                 std::string& value) {
  DWORD size = RegValueSize(HKEY_CURRENT_USER, subkey, name);
  if (size == 0) return false;
  // One byte more than reported, so that a value stored without its zero still ends in one.
  std::vector<char> buffer(size + 1, '\0');
  DWORD bytes = size + 1;
  if (!RegReadValue(HKEY_CURRENT_USER, subkey, name, buffer.data(), &bytes)) return false;
  value.assign(buffer.data());
  return true;
}

bool RegistrySettingsBackend::WriteRegistryString(const std::string& subkey, const std::string& name,
                                                  const std::string& value) {
  return RegWriteValue(HKEY_CURRENT_USER, subkey, name, value.c_str(), static_cast<DWORD>(value.size() + 1), REG_SZ);
}

long RegistrySettingsBackend::DeleteRegistryValue(const std::string& subkey, const std::string& name) {
  fw::RegKey key;
  LONG result = key.Open(HKEY_CURRENT_USER, subkey.c_str(), KEY_ALL_ACCESS);
  if (result != ERROR_SUCCESS) return result;
  return ::RegDeleteValueA(key.Get(), name.c_str());
}

bool RegistrySettingsBackend::WriteIniString(const std::string& file, const std::string& section,
                                                 const std::string& key, const std::string& value) {
  return ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

std::string RegistrySettingsBackend::ReadIniString(const std::string& file, const std::string& section,
                                                       const std::string& key, const std::string& def) {
  std::vector<char> buffer(kIniBufferSize, '\0');
  DWORD length = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                                            kIniBufferSize, file.c_str());
  return std::string(buffer.data(), length);
}

}  // namespace sys
