/*
 * Opens a key for each call, runs one registry operation on it and reports the outcome as a flag
 * or a size. A reader asks RegValueSize first, then hands RegReadValue a buffer and its length.
 */
#include "system/registry_values.h"

#include "framework/handles.h"

namespace sys {

bool RegWriteValue(HKEY root, const std::string& subkey, const std::string& name, const void* data, DWORD bytes,
                   DWORD type) {
  fw::RegKey key;
  if (key.Open(root, subkey.c_str(), KEY_WRITE) != ERROR_SUCCESS &&
      key.Create(root, subkey.c_str(), KEY_WRITE) != ERROR_SUCCESS)
    return false;
  return ::RegSetValueExA(key.Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes) == ERROR_SUCCESS;
}

DWORD RegValueSize(HKEY root, const std::string& subkey, const std::string& name) {
  fw::RegKey key;
  if (key.Open(root, subkey.c_str(), KEY_READ) != ERROR_SUCCESS) return 0;
  // With a non-null buffer of size 0, a value that holds data answers ERROR_MORE_DATA and puts the
  // size it needs into `bytes`.
  BYTE probe = 0;
  DWORD bytes = 0;
  LONG result = ::RegQueryValueExA(key.Get(), name.c_str(), nullptr, nullptr, &probe, &bytes);
  // A value of zero bytes fits the empty buffer and reports success with size 0.
  return result == ERROR_MORE_DATA || result == ERROR_SUCCESS ? bytes : 0;
}

bool RegReadValue(HKEY root, const std::string& subkey, const std::string& name, void* buffer, DWORD* bytes) {
  fw::RegKey key;
  if (key.Open(root, subkey.c_str(), KEY_READ) != ERROR_SUCCESS) return false;
  return ::RegQueryValueExA(key.Get(), name.c_str(), nullptr, nullptr, static_cast<BYTE*>(buffer), bytes) ==
         ERROR_SUCCESS;
}

}  // namespace sys
