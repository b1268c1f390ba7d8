// The one settings store of the process: string values by section and key under the current
// user's registry key of the program, every write mirrored into "Glimmerfall.ini", and a file
// mode in which reads come from a package's settings file. No lock: each call opens and closes
// its own key, so worker threads may use it too.
#pragma once
#include <string>

#include "system/core/settings_values.h"
#include "system/registry_settings_backend.h"
#include "system/registry_values.h"

namespace sys {

// "Software\Brightmoor\" + the program name, relative to HKEY_CURRENT_USER.
std::string RegistryPath();
// The program name + ".ini", given to the profile functions without a folder.
std::string MirrorFileName();

class SettingsStore {
 public:
  SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  std::string GetString(const std::string& section, const std::string& key, const std::string& def) {
    return values_.GetString(section, key, def);
  }
  // Clamped to [lower, upper] unless a bound is -1.
  int GetInt(const std::string& section, const std::string& key, int def, int lower, int upper) {
    return values_.GetInt(section, key, def, lower, upper);
  }
  bool PutString(const std::string& section, const std::string& key, const std::string& value) {
    return values_.PutString(section, key, value);
  }
  bool PutInt(const std::string& section, const std::string& key, int value) {
    return values_.PutInt(section, key, value);
  }
  int Get(const IntSetting& row) { return values_.Get(row); }
  std::string Get(const TextSetting& row) { return values_.Get(row); }
  bool Put(const IntSetting& row, int value) { return values_.Put(row, value); }
  bool Put(const TextSetting& row, const std::string& value) { return values_.Put(row, value); }
  int GetOr(const IntSetting& row, int def) { return values_.GetOr(row, def); }
  std::string GetOr(const TextSetting& row, const std::string& def) { return values_.GetOr(row, def); }
  int Get(const IntSettingGroup& group, const std::string& key) { return values_.Get(group, key); }
  std::string Get(const TextSettingGroup& group, const std::string& key) { return values_.Get(group, key); }
  bool Put(const IntSettingGroup& group, const std::string& key, int value) { return values_.Put(group, key, value); }
  bool Put(const TextSettingGroup& group, const std::string& key, const std::string& value) {
    return values_.Put(group, key, value);
  }
  long Delete(const TextSettingGroup& group, const std::string& key) { return values_.Delete(group, key); }
  long DeleteValue(const std::string& section, const std::string& key) { return values_.DeleteValue(section, key); }
  void UseReadFile(bool on, const std::string& path) { values_.UseReadFile(on, path); }

  // The rules without the registry, for the subsystems' Load and Save.
  SettingsValues& Values() { return values_; }

  bool FileMode() const { return values_.FileMode(); }
  const std::string& Path() const { return values_.RegistryPath(); }

 private:
  RegistrySettingsBackend backend_;
  SettingsValues values_;
};

// The process-wide store, for start-up to hand down; everything else gets it by reference.
SettingsStore& Settings();

}  // namespace sys
