// What goes into a package: the files (package name -> source path, in byte order of the
// names) and the settings that travel with them, gathered from the settings store.
#pragma once
#include <map>
#include <string>

#include "package/core/carried_settings.h"
#include "package/core/package_settings.h"
#include "system/settings_store.h"

namespace package {

constexpr int kMaxPictures = 64;

struct PackageContents {
  std::map<std::string, std::string> files;
  PackageSettings settings;
  std::string unreadable;  // one path and "\n" per file that cannot be read
};

// "Angepasst\Bilder\" + the file name of `path` (the text after its last "\").
std::string PackageNameFor(const std::string& path);

// Pictures (at most 64), clock images with their use flags, the flake picture and the logo;
// `clockPaths` are the paths the clock holds for its five roles (used when none is stored).
// Relative paths are taken below `relativeBase` (when not empty), never through the process's
// current folder.
void CollectFiles(sys::SettingsStore& store, const std::string (&clockPaths)[5], const std::string& relativeBase,
                  PackageContents& contents);

// `path` below `base` when it is relative (no drive, no leading separator); else as it is.
std::string ResolvedBelow(const std::string& path, const std::string& base);

// The settings carried beside the files: the sender's texts, clock, slideshow, ticker, flake
// values and the sender's own news sources.
void CollectCarriedSettings(sys::SettingsStore& store, PackageContents& contents);

}  // namespace package
