#include "package/collect_package.h"

#include <algorithm>
#include <cstdio>

#include "clock/core/skin_roles.h"
#include "framework/handles.h"
#include "imaging/load_image.h"
#include "system/settings_store.h"

namespace package {

namespace {

std::string Numbered(const char* prefix, int i) {
  char key[32];
  std::snprintf(key, sizeof key, "%s%d", prefix, i);
  return key;
}

void CollectOne(PackageContents& c, const std::string& stored, const std::string& base, const std::string& section,
                const std::string& key) {
  if (stored.size() <= 3) return;
  const std::string path = ResolvedBelow(stored, base);
  if (!imaging::IsLoadableImage(path)) {
    c.unreadable += path + "\n";
    return;
  }
  const std::string name = PackageNameFor(path);
  c.files[name] = path;
  c.settings[section][key] = name;
}

void CopyValues(PackageContents& c, const char* section, std::initializer_list<const char*> keys) {
  for (const char* key : keys) c.settings[section][key] = sys::Settings().GetString(section, key, "");
}

}  // namespace

std::string PackageNameFor(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return std::string("Angepasst\\") + "Bilder\\" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string ResolvedBelow(const std::string& path, const std::string& base) {
  if (path.empty() || base.empty()) return path;
  if (path.size() >= 2 && path[1] == ':') return path;
  if (path[0] == '\\' || path[0] == '/') return path;
  return base.back() == '\\' ? base + path : base + "\\" + path;
}

void CollectFiles(const std::string (&clockPaths)[5], const std::string& relativeBase, PackageContents& c) {
  c.files.clear();
  c.unreadable.clear();
  sys::SettingsStore& store = sys::Settings();

  const int count = std::min(store.GetInt("BSS", "Bilder", 0, -1, -1), kMaxPictures);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const std::string path = ResolvedBelow(store.GetString("BS", Numbered("Bild", i), ""), relativeBase);
    const std::string title = store.GetString("BSTXT", Numbered("Bild", i), "");
    if (!imaging::IsLoadableImage(path)) {
      c.unreadable += path + "\n";
      continue;
    }
    const std::string name = PackageNameFor(path);
    c.files[name] = path;
    c.settings["BS"][Numbered("Bild", kept)] = name;
    c.settings["BSTXT"][Numbered("Bild", kept)] = title;
    ++kept;
  }

  for (int role = 0; role < clk::kRoleCount; ++role) {
    const std::string key = clk::RoleName(role);
    const std::string use = store.GetString("Desktopuhr", key + "_use", "0");
    if (use == "0") continue;
    const std::string path = ResolvedBelow(store.GetString("Desktopuhr", key, clockPaths[role]), relativeBase);
    if (!imaging::FileExists(path)) {
      c.unreadable += path + "\n";
      continue;
    }
    const std::string name = PackageNameFor(path);
    c.files[name] = path;
    c.settings["Desktopuhr"][key] = name;
    c.settings["Desktopuhr"][key + "_use"] = use;
  }

  CollectOne(c, store.GetString("Flock", "Datei", ""), relativeBase, "Flock", "Datei");
  CollectOne(c, store.GetString("Start", "Logo", ""), relativeBase, "Start", "Logo");
}

void CollectCarriedSettings(PackageContents& c) {
  sys::SettingsStore& store = sys::Settings();
  for (int i = 1; i <= 5; ++i)
    c.settings[kFriendsSection][Numbered("s", i) + "IN"] = store.GetString(kFriendsSection, Numbered("s", i), "");
  CopyValues(c, "Desktopuhr", {"cx", "cy", "TR_ZB", "TR_BG", "show_sek", "Show", "Top"});
  CopyValues(c, "Uhr", {"Show", "Top", "fix"});
  CopyValues(c, "BSS", {"Bildertausch", "t_mode", "Bilder"});
  CopyValues(c, "List", {"Bilder"});
  CopyValues(c, "Flock", {"FLC_NEU", "run", "run_str", "fall_mode", "fall_mode_str", "time", "cnt"});
  std::string ticker = store.GetString("Ticker", "Url", "");
  if (!ticker.empty() && ticker[0] == '#') ticker.clear();
  c.settings["Ticker"]["Url"] = ticker;

  // The sender's own news sources: one value per source under the store's key.
  fw::RegKey key;
  if (key.Open(HKEY_CURRENT_USER, (store.Path() + "\\Eigene-Newsquellen").c_str(), KEY_READ) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD length = sizeof name;
    if (::RegEnumValueA(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    c.settings["Eigene-Newsquellen"][name] = store.GetString("Eigene-Newsquellen", name, "");
    c.settings["Eigene-Newsquellen_Laden"][name] = store.GetString("Eigene-Newsquellen_Laden", name, "");
  }
}

}  // namespace package
