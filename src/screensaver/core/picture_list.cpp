/*
 * Collects the slideshow's pictures from the settings and an optional folder, and forms the texts
 * shown for them. BuildPictureList takes the downloaded pictures first, then the user's own, then
 * the folder's. File access comes in through the two callbacks, so the code here touches no disk
 * itself.
 */
#include "screensaver/core/picture_list.h"

#include <algorithm>
#include <cstdio>

namespace screensaver {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string s) {
  for (char& c : s) c = Lower(c);
  return s;
}

bool HasPictureExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A name that only begins with a dot, such as ".jpg", has no extension here.
  if (dot == std::string::npos || dot == 0) return false;
  const std::string ext = LowerAscii(name.substr(dot));
  for (const char* known : {".jpg", ".jpeg", ".png", ".bmp", ".gif"})
    if (ext == known) return true;
  return false;
}

}  // namespace

int DownloadedPictureCount(int stored) { return stored == 1 ? 33 : stored; }

std::vector<std::string> FolderPictureNames(std::vector<std::string> names) {
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !HasPictureExtension(n); }),
              names.end());
  // Names that differ only in case keep the order they came in.
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return LowerAscii(a) < LowerAscii(b); });
  return names;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CaptionFromFileName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string CountLabel(int count) {
  char text[32];
  // The longest result, 11 characters for the number and 7 for " Bilder", fits well within 32.
  std::snprintf(text, sizeof text, "%d Bild%s", count, count == 1 ? "" : "er");
  return text;
}

std::string ReduceDoubledBackslashes(const std::string& path) {
  // A leading pair is a network path's prefix and stays.
  const bool network = path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
  std::string out = network ? "\\\\" : "";
  // Compares with the last character written, so a run of any length leaves one: "C:\\\a" becomes
  // "C:\a".
  for (std::size_t i = network ? 2 : 0; i < path.size(); ++i)
    if (!(path[i] == '\\' && !out.empty() && out.back() == '\\')) out += path[i];
  return out;
}

std::vector<PictureEntry> BuildPictureList(sys::SettingsValues& store, const FileExistsFn& exists,
                                           const FolderFilesFn& folderFiles) {
  std::vector<PictureEntry> list;
  auto take = [&](const std::string& path, const std::string& caption) {
    // Entries without a path or whose file is missing are dropped, so the list can be shorter than
    // the stored counts.
    if (!path.empty() && exists(path)) list.push_back({path, caption});
  };
  const int downloaded = DownloadedPictureCount(store.Get(kDownloadedPictureCountSetting));
  for (int i = 1; i < downloaded; ++i) {
    const std::string key = PictureKey(i);
    take(store.Get(sys::kDownloadPaths, key), store.Get(sys::kDownloadCaptions, key));
  }
  const int own = store.Get(kPictureCountSetting);
  // The user's own keys begin at 0, the downloaded ones above at 1.
  for (int i = 0; i < own; ++i) {
    const std::string key = PictureKey(i);
    take(store.Get(kPicturePaths, key), store.Get(kPictureCaptions, key));
  }
  if (store.Get(kUseFolderSetting) != 0) {
    const std::string folder = store.Get(kFolderSetting);
    if (!folder.empty())
      for (const std::string& name : FolderPictureNames(folderFiles(folder))) take(JoinPath(folder, name), "");
  }
  return list;
}

}  // namespace screensaver
