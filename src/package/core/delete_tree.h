// Deleting a file or a folder with everything in it, as the uninstaller does for "**" entries.
// The file system is reached through TreeOps so that the walk itself is portable and tested.
#pragma once
#include <string>
#include <vector>

namespace package {

struct TreeEntry {
  std::string name;
  bool folder = false;
  bool link = false;  // a junction or symbolic link: removed as an entry, never followed
};

class TreeOps {
 public:
  virtual ~TreeOps() = default;
  // False when nothing is at `path`.
  virtual bool Inspect(const std::string& path, TreeEntry& entry) = 0;
  // The entries of a folder, without "." and "..".
  virtual std::vector<TreeEntry> List(const std::string& folder) = 0;
  // A read-only file is made writable; false when that cannot be done.
  virtual bool PrepareForDeletion(const std::string& file) = 0;
  virtual void DeleteFile(const std::string& file) = 0;
  // Removes an empty folder, or a link to a folder without touching what it points at.
  virtual void RemoveFolder(const std::string& folder) = 0;
};

// A file is prepared and deleted. A folder's files and subfolders go first; a file that cannot
// be prepared stops the listing of its folder, which then stays. A link, also `path` itself, is
// removed as a link.
void DeleteTree(const std::string& path, TreeOps& ops);

}  // namespace package
