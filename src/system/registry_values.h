// Registry value helpers shared by the settings store and by the registrations outside its key.
// Each call opens and closes its own key.
#pragma once
#include <string>

#include "framework/win32.h"

namespace sys {

// Opens `subkey` for writing, creates it when that fails, sets the value. False when the key can
// neither be opened nor created or the value cannot be set.
bool RegWriteValue(HKEY root, const std::string& subkey, const std::string& name, const void* data, DWORD bytes,
                   DWORD type);
// The value's size in bytes; 0 when the key or the value is missing.
DWORD RegValueSize(HKEY root, const std::string& subkey, const std::string& name);
// Reads up to *bytes bytes; *bytes receives the size read.
bool RegReadValue(HKEY root, const std::string& subkey, const std::string& name, void* buffer, DWORD* bytes);

}  // namespace sys
