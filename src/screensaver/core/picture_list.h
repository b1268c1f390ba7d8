// The slideshow's picture list: the downloaded pictures, the user's own pictures and, when the
// user chose a folder, that folder's pictures; and the texts the page derives from file names.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace screensaver {

struct PictureEntry {
  std::string path;
  std::string caption;
  friend bool operator==(const PictureEntry& a, const PictureEntry& b) {
    return a.path == b.path && a.caption == b.caption;
  }
};

using FileExistsFn = std::function<bool(const std::string& path)>;
// The names of the plain files in a folder (no sub-folders, no "." entries).
using FolderFilesFn = std::function<std::vector<std::string>(const std::string& folder)>;

// "Download"/"Bilder" counts the downloaded pictures; a stored 1 means the full set of 33.
int DownloadedPictureCount(int stored);

// Keeps the names with a picture extension (.jpg .jpeg .png .bmp .gif, any case), sorted by
// name without regard to case.
std::vector<std::string> FolderPictureNames(std::vector<std::string> names);

// `folder` + "\" + name, without doubling a backslash the folder already ends with.
std::string JoinPath(const std::string& folder, const std::string& name);

// The text after the last backslash (the whole path when there is none).
std::string FileNameOf(const std::string& path);
// The file name up to its last dot: "Urlaub.2008.jpg" -> "Urlaub.2008".
std::string CaptionFromFileName(const std::string& fileName);
// "%d Bild%s": "1 Bild", "0 Bilder", "3 Bilder".
std::string CountLabel(int count);
// Every doubled backslash becomes one; the two that begin a network path stay.
std::string ReduceDoubledBackslashes(const std::string& path);

// Reads the list from any store with GetString(section, key, default) and
// GetInt(section, key, default, lower, upper).
template <class Store>
std::vector<PictureEntry> BuildPictureList(Store& store, const FileExistsFn& exists, const FolderFilesFn& folderFiles) {
  std::vector<PictureEntry> list;
  auto take = [&](const std::string& path, const std::string& caption) {
    if (!path.empty() && exists(path)) list.push_back({path, caption});
  };
  const int downloaded = DownloadedPictureCount(store.GetInt("Download", "Bilder", 0, -1, -1));
  for (int i = 1; i < downloaded; ++i) {
    const std::string key = "Bild" + std::to_string(i);
    take(store.GetString("DownloadPath", key, ""), store.GetString("BilderInfo", key, ""));
  }
  const int own = store.GetInt("BSS", "Bilder", 0, -1, -1);
  for (int i = 0; i < own; ++i) {
    const std::string key = "Bild" + std::to_string(i);
    take(store.GetString("BS", key, ""), store.GetString("BSTXT", key, ""));
  }
  if (store.GetInt("BSS", "UseImgFolder", 0, -1, -1) != 0) {
    const std::string folder = store.GetString("BSS", "ImgFolder", "");
    if (!folder.empty())
      for (const std::string& name : FolderPictureNames(folderFiles(folder))) take(JoinPath(folder, name), "");
  }
  return list;
}

}  // namespace screensaver
