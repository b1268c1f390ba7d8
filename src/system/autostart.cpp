/*
 * Keeps the program's autostart entry as a registry value of the current user, holding a text
 * built from the program's path.
 */
#include "system/autostart.h"

#include <vector>

#include "system/core/registration_text.h"
#include "system/process_state.h"
#include "system/registry_values.h"
#include "framework/handles.h"

namespace sys {

bool EnableAutostart(const std::string& valueName) {
  std::string text = AutostartValueText(ProgramPath());
  // The size includes the terminating null, as REG_SZ expects: 20 characters give 21 bytes.
  return RegWriteValue(HKEY_CURRENT_USER, kAutostartKey, valueName, text.c_str(),
                       static_cast<DWORD>(text.size() + 1), REG_SZ);
}

bool DisableAutostart(const std::string& valueName) {
  fw::RegKey key;
  if (key.Open(HKEY_CURRENT_USER, kAutostartKey, KEY_SET_VALUE) != ERROR_SUCCESS) return false;
  return ::RegDeleteValueA(key.Get(), valueName.c_str()) == ERROR_SUCCESS;
}

bool CheckAutostart(const std::string& valueName) {
  DWORD size = RegValueSize(HKEY_CURRENT_USER, kAutostartKey, valueName);
  if (size == 0) return false;
  // The extra zero byte ends the text even if it was stored without a terminator.
  std::vector<char> buffer(size + 1, '\0');
  DWORD bytes = size;
  if (!RegReadValue(HKEY_CURRENT_USER, kAutostartKey, valueName, buffer.data(), &bytes)) return false;
  std::string stored(buffer.data());
  // An entry for another path, say after the program was moved, is rewritten and still counts as
  // on.
  if (stored != AutostartValueText(ProgramPath())) EnableAutostart(valueName);
  return true;
}

}  // namespace sys
