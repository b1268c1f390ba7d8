#include "package/core/apply_settings.h"

#include <cstdlib>
#include <map>

#include "package/core/make_folders.h"
#include "package/core/record_name.h"
#include "package/core/reserved_words.h"

namespace package {

namespace {

const std::string* Find(const PackageSettings& s, const std::string& section, const std::string& key) {
  auto sec = s.find(section);
  if (sec == s.end()) return nullptr;
  auto value = sec->second.find(key);
  return value == sec->second.end() ? nullptr : &value->second;
}

std::string LowerCase1252(std::string text) {
  for (char& c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 0x20);
  }
  return text;
}

}  // namespace

std::string NormaliseInstallPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return CollapseBackslashes(path, true);
}

std::vector<SettingWrite> PlanPackageSettings(const PackageSettings& carried, const std::string& installFolder,
                                              const RecordWritten& written) {
  const std::string folder = NormaliseInstallPath(installFolder);
  auto missing = [&](const std::string& name) { return written && !name.empty() && !written(name); };
  auto below = [&](const std::string& name) {
    return IsSafeRecordName(name) && !missing(name) ? NormaliseInstallPath(folder + "\\" + name) : std::string();
  };
  // Keys whose values name records.
  auto namesRecord = [](const std::string& section, const std::string& key) {
    if (section == "Desktopuhr")
      return key == "Hintergrund" || key == "Ziffernblatt" || key == "Uhrzeiger" || key == "Minutenzeiger" ||
             key == "Sekundenzeiger";
    return (section == "Flock" && key == "Datei") || (section == "Start" && key == "Logo");
  };
  std::vector<SettingWrite> writes;
  auto put = [&](const std::string& section, const std::string& key, const std::string& value) {
    writes.push_back({section, key, value});
  };

  // The slideshow's lists are written below, renumbered; their carried keys would leave strays
  // behind the count (and record names where paths belong).
  for (const auto& [section, keys] : carried) {
    if (section == "BS" || section == "BSTXT") continue;
    for (const auto& [key, value] : keys)
      if (!(namesRecord(section, key) && missing(value))) put(section, key, value);
  }

  // Pictures in the order of their numbers ("Bild10" after "Bild9"), renumbered from 0.
  std::map<long, std::string> pictures;
  if (auto bs = carried.find("BS"); bs != carried.end()) {
    for (const auto& [key, value] : bs->second) {
      if (key.compare(0, 4, "Bild") != 0 || key.size() == 4) continue;
      char* end = nullptr;
      const long number = std::strtol(key.c_str() + 4, &end, 10);
      if (*end == 0 && number >= 0 && !missing(value)) pictures[number] = key;
    }
  }
  int k = 0;
  for (const auto& [number, key] : pictures) {
    const std::string name = "Bild" + std::to_string(k++);
    put("BS", name, below(*Find(carried, "BS", key)));
    const std::string* title = Find(carried, "BSTXT", key);
    put("BSTXT", name, title ? *title : std::string());
  }
  put("BSS", "Bilder", std::to_string(k));

  if (auto own = carried.find("Eigene-Newsquellen"); own != carried.end()) {
    for (const auto& [key, value] : own->second) {
      put("Eigene-Newsquellen", key, value);
      const std::string* load = Find(carried, "Eigene-Newsquellen_Laden", key);
      put("Eigene-Newsquellen_Laden", key, load ? *load : std::string());
    }
  }

  for (const char* role : {"Hintergrund", "Ziffernblatt", "Uhrzeiger", "Minutenzeiger", "Sekundenzeiger"}) {
    const std::string* name = Find(carried, "Desktopuhr", role);
    put("Desktopuhr", role, name && !name->empty() ? below(*name) : std::string());
  }
  auto carry = [&](const char* section, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
      if (const std::string* value = Find(carried, section, key)) put(section, key, *value);
  };
  carry("Desktopuhr", {"cx", "cy", "TR_ZB", "TR_BG", "show_sek", "Show", "Top"});
  carry("Uhr", {"Show", "Top", "fix"});
  carry("BSS", {"Bildertausch", "t_mode"});

  if (const std::string* file = Find(carried, "Flock", "Datei"))
    put("Flock", "Datei", file->empty() ? std::string() : below(*file));
  carry("Flock", {"FLC_NEU", "run", "run_str", "fall_mode", "fall_mode_str", "time", "cnt"});
  // The receiver gets at most 10 flakes and a pause of at most 30 seconds.
  if (const std::string* time = Find(carried, "Flock", "time"))
    put("Flock", "time", std::atoi(time->c_str()) > 30 ? "30" : *time);
  if (const std::string* count = Find(carried, "Flock", "cnt"))
    put("Flock", "cnt", std::atoi(count->c_str()) > 10 ? "10" : *count);

  if (const std::string* logo = Find(carried, "Start", "Logo"); logo && !logo->empty())
    put("Start", "Logo", below(*logo));
  if (const std::string* url = Find(carried, "Ticker", "Url"))
    put("Ticker", "Url", MaskReservedWords(LowerCase1252(*url)));
  return writes;
}

}  // namespace package
