// A point in a measured helper program where its measure script samples CPU times: the program
// makes the file PATH.NAME and waits until the script has made PATH.NAME.go (at most a minute),
// so that the samples hold exactly the work between two gates.
#pragma once
#include <windows.h>

#include <string>

namespace testsupport {

inline void MeasureGate(const std::string& path, const char* name) {
  const std::string mark = path + "." + name;
  const HANDLE file = ::CreateFileA(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
  const std::string go = mark + ".go";
  for (int i = 0; i < 60000 && ::GetFileAttributesA(go.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) ::Sleep(1);
}

}  // namespace testsupport
