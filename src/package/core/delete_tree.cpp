/*
 * Removes a path through TreeOps, emptying folders depth first by recursion before removing them.
 */
#include "package/core/delete_tree.h"

namespace package {

void DeleteTree(const std::string& path, TreeOps& ops) {
  TreeEntry self;
  if (!ops.Inspect(path, self)) return;
  if (self.link) {
    if (self.folder)
      ops.RemoveFolder(path);
    else
      ops.DeleteFile(path);
    return;
  }
  if (!self.folder) {
    if (ops.PrepareForDeletion(path)) ops.DeleteFile(path);
    return;
  }
  const std::string folder = path.back() == '\\' ? path : path + "\\";
  for (const TreeEntry& entry : ops.List(folder)) {
    const std::string full = folder + entry.name;
    // Tested before the plain folder case, or the walk would descend into the link's target.
    if (entry.link && entry.folder) {
      ops.RemoveFolder(full);
    } else if (entry.folder) {
      DeleteTree(full, ops);
    } else if (ops.PrepareForDeletion(full)) {
      ops.DeleteFile(full);
    } else {
      // Entries not yet visited are left; the remaining file keeps the folder from being empty, so
      // RemoveFolder cannot take it.
      break;  // this folder stays
    }
  }
  ops.RemoveFolder(path);
}

}  // namespace package
