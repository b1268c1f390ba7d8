/*
 * Creates the missing parent folders of a path, outermost first, leaving each existence test and
 * creation to the caller's FolderOps, and shortens runs of backslashes in path text.
 */
#include "package/core/make_folders.h"

namespace package {

void MakeFolders(const std::string& path, bool lastIsFile, FolderOps& ops) {
  if (path.empty() || ops.Exists(path)) return;
  std::string p = path.substr(0, kMaxFolderPath);
  for (char& c : p)
    if (c == '/') c = '\\';
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '\\' || i == 0) continue;
    // For "C:\a\b.txt" the walk asks for "C:\a" only, as "C:" is passed over.
    const std::string folder = p.substr(0, i);
    if (folder.back() == ':' || folder.back() == '\\') continue;  // "C:" and the "\\" of a server
    if (!ops.Exists(folder)) ops.CreateFolder(folder);
  }
  if (!lastIsFile && !ops.Exists(p)) ops.CreateFolder(p);
}

std::string CollapseBackslashes(std::string path, bool repeat) {
  // One pass roughly halves a run: four backslashes become two, and three also become two.
  do {
    const std::size_t at = path.find("\\\\");
    if (at == std::string::npos) break;
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') {
        out += '\\';
        ++i;
      } else {
        out += path[i];
      }
    }
    path.swap(out);
  } while (repeat);
  return path;
}

}  // namespace package
