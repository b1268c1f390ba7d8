// Creating the folders of a path, for the package reader, the builder and the installer. The
// file system is reached through FolderOps so that the walk itself is portable.
#pragma once
#include <string>

namespace package {

class FolderOps {
 public:
  virtual ~FolderOps() = default;
  virtual bool Exists(const std::string& path) = 0;  // file or folder
  virtual void CreateFolder(const std::string& path) = 0;  // failures are the caller's to ignore
};

constexpr std::size_t kMaxFolderPath = 511;

// Nothing when the path exists. Otherwise every folder before a "\" (or "/") is created when it
// does not exist yet, and the whole path too unless its last component is a file. Paths are
// handled up to 511 characters.
void MakeFolders(const std::string& path, bool lastIsFile, FolderOps& ops);

// Every "\\" becomes "\"; with `repeat` until none is left.
std::string CollapseBackslashes(std::string path, bool repeat);

}  // namespace package
