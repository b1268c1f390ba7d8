// File drops as the shell hands them over (ANSI names, a double zero at the end); the receiver
// finishes (frees) them with DragFinish.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "framework/win32.h"

#include <shlobj.h>  // DROPFILES

namespace testsupport {

inline HDROP MakeDrop(const std::vector<std::string>& paths) {
  std::string names;
  for (const std::string& p : paths) names += p + '\0';
  names += '\0';
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = FALSE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
  ::GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

inline HDROP MakeDrop(const std::string& path) { return MakeDrop(std::vector<std::string>{path}); }

}  // namespace testsupport
