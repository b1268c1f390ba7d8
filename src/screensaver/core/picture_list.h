// The slideshow's picture list: the downloaded pictures, the user's own pictures and, when the
// user chose a folder, that folder's pictures; and the texts the page derives from file names.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "screensaver/core/screensaver_settings.h"
#include "system/core/settings_values.h"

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

std::vector<PictureEntry> BuildPictureList(sys::SettingsValues& store, const FileExistsFn& exists,
                                           const FolderFilesFn& folderFiles);

}  // namespace screensaver
