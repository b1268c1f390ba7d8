// Scratch files of the Wine tests in the temporary folder, removed when their owner goes.
#pragma once
#include <string>
#include <vector>

#include "framework/win32.h"

namespace testsupport {

// The temporary folder, with a trailing backslash.
inline std::string TempFolder() {
  char folder[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, folder);
  return folder;
}

class TempFiles {
 public:
  TempFiles() = default;
  ~TempFiles() {
    for (const std::string& path : paths_) ::DeleteFileA(path.c_str());
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;

  // Writes `bytes` to `name` in the temp folder; returns the full path.
  std::string Write(const std::string& name, const std::string& bytes) { return WriteAt(TempFolder() + name, bytes); }
  std::string WriteAt(const std::string& path, const std::string& bytes) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      ::CloseHandle(file);
    }
    paths_.push_back(path);
    return path;
  }

 private:
  std::vector<std::string> paths_;
};

// A copy of a file under `name` in the temporary folder, deleted at the end.
class TempCopy {
 public:
  TempCopy(const std::string& source, const char* name) : path_(TempFolder() + name) {
    ::CopyFileA(source.c_str(), path_.c_str(), FALSE);
  }
  ~TempCopy() { ::DeleteFileA(path_.c_str()); }
  TempCopy(const TempCopy&) = delete;
  TempCopy& operator=(const TempCopy&) = delete;
  const std::string& Path() const { return path_; }
  // Overwrites the copy with another file.
  bool ReplaceWith(const std::string& source) const {
    return ::CopyFileA(source.c_str(), path_.c_str(), FALSE) != FALSE;
  }

 private:
  std::string path_;
};

}  // namespace testsupport
