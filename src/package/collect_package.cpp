/*
 * Gathers what a package carries into one PackageContents. CollectFiles finds the picture files
 * and enters each under its package name, writing that name into the settings where the sender has
 * a path. CollectCarriedSettings copies plain values as text. Both fill the same settings map, and
 * neither empties it.
 */
#include "package/collect_package.h"

#include <algorithm>
#include <cstdio>

#include "clock/core/skin_roles.h"
#include "framework/handles.h"
#include "imaging/load_image.h"
#include "package/core/carried_settings.h"
#include "system/settings_store.h"

namespace package {

namespace {

// Handles a picture that has no use flag: a stored text of three characters or fewer, such as
// "C:\", counts as none chosen and is passed over without a report. For an unreadable file the
// setting's key stays out of the package.
void CollectOne(PackageContents& c, const std::string& stored, const std::string& base, const sys::SettingKey& where) {
  if (stored.size() <= 3) return;
  const std::string path = ResolvedBelow(stored, base);
  if (!imaging::IsLoadableImage(path)) {
    c.unreadable += path + "\n";
    return;
  }
  const std::string name = PackageNameFor(path);
  c.files[name] = path;
  c.settings[where.section][where.key] = name;
}

// The array length is deduced, so lists of different sizes can be passed. A key missing from the
// store is still entered, with an empty text.
template <std::size_t N>
void CopyValues(sys::SettingsStore& store, PackageContents& c, const sys::SettingKey (&keys)[N]) {
  for (const sys::SettingKey& k : keys) c.settings[k.section][k.key] = store.GetString(k.section, k.key, std::string());
}

}  // namespace

// "C:\Fotos\a.jpg" becomes "Angepasst\Bilder\a.jpg"; a path without a backslash is taken whole.
std::string PackageNameFor(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return std::string("Angepasst\\") + "Bilder\\" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string ResolvedBelow(const std::string& path, const std::string& base) {
  // Must come first: the tests below read path[0] and base.back(), which need non-empty strings.
  if (path.empty() || base.empty()) return path;
  if (path.size() >= 2 && path[1] == ':') return path;
  if (path[0] == '\\' || path[0] == '/') return path;
  return base.back() == '\\' ? base + path : base + "\\" + path;
}

void CollectFiles(sys::SettingsStore& store, const std::string (&clockPaths)[5], const std::string& relativeBase,
                  PackageContents& c) {
  // The settings are left alone, so values collected earlier survive this call.
  c.files.clear();
  c.unreadable.clear();

  const int count = std::min(store.Get(screensaver::kPictureCountSetting), kMaxPictures);
  // Counts the readable pictures and numbers them without gaps: if picture 1 of 0, 1, 2 is
  // unreadable, picture 2 travels as number 1. The title is read under the old number and stored
  // under the new one, which keeps it with its picture.
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const std::string path =
        ResolvedBelow(store.Get(screensaver::kPicturePaths, screensaver::PictureKey(i)), relativeBase);
    const std::string title = store.Get(screensaver::kPictureCaptions, screensaver::PictureKey(i));
    if (!imaging::IsLoadableImage(path)) {
      c.unreadable += path + "\n";
      continue;
    }
    const std::string name = PackageNameFor(path);
    c.files[name] = path;
    c.settings[screensaver::kPictureSection][screensaver::PictureKey(kept)] = name;
    c.settings[screensaver::kCaptionSection][screensaver::PictureKey(kept)] = title;
    ++kept;
  }

  for (int role = 0; role < clk::kRoleCount; ++role) {
    const sys::TextSetting useRow = CarriedPictureUse(role);
    const std::string use = store.Get(useRow);
    // An unused clock image adds neither file, path nor flag. For one in use the file only has to
    // exist; it is not tested as a loadable image.
    if (use == useRow.def) continue;
    const sys::TextSetting pathRow = clk::PicturePathSetting(role);
    const std::string path = ResolvedBelow(store.GetOr(pathRow, clockPaths[role]), relativeBase);
    if (!imaging::FileExists(path)) {
      c.unreadable += path + "\n";
      continue;
    }
    const std::string name = PackageNameFor(path);
    c.files[name] = path;
    c.settings[pathRow.section][pathRow.key] = name;
    c.settings[useRow.section][useRow.key] = use;
  }

  CollectOne(c, store.Get(snow::kFlakeFileSetting), relativeBase, sys::KeyOf(snow::kFlakeFileSetting));
  CollectOne(c, store.Get(imaging::kLogoSetting), relativeBase, sys::KeyOf(imaging::kLogoSetting));
}

void CollectCarriedSettings(sys::SettingsStore& store, PackageContents& c) {
  for (const CarriedText& t : kCarriedTexts)
    c.settings[t.received.section][t.received.key] = store.GetString(t.sent.section, t.sent.key, std::string());
  CopyValues(store, c, kCarriedClockValues);
  CopyValues(store, c, kCarriedSaverValues);
  CopyValues(store, c, kCollectedOnlyValues);
  CopyValues(store, c, kCarriedSnowValues);
  std::string address = store.Get(ticker::kUrlSetting);
  // An address beginning with "#" travels as an empty text; its key is still entered.
  if (!address.empty() && address[0] == '#') address.clear();
  c.settings[ticker::kUrlSetting.section][ticker::kUrlSetting.key] = address;

  // The sender's own news sources: one value per source under the store's key.
  fw::RegKey key;
  const std::string ownKey = store.Path() + "\\" + ticker::kOwnSourcesSection;
  // Without own sources there may be no such key. Leaving here loses nothing else, because this is
  // the last step.
  if (key.Open(HKEY_CURRENT_USER, ownKey.c_str(), KEY_READ) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Set anew in each round, since RegEnumValueA replaces the buffer size with the length of the
    // name it found.
    DWORD length = sizeof name;
    if (::RegEnumValueA(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    c.settings[ticker::kOwnSourcesSection][name] = store.Get(ticker::kOwnSources, name);
    // The flag as the text it is stored as.
    c.settings[ticker::kOwnSourcesEnabledSection][name] =
        store.GetString(ticker::kOwnSourcesEnabledSection, name, std::string());
  }
}

}  // namespace package
