// The settings store's rules, independent of where the values live: section subkeys, defaults
// for missing or empty values, integers as "%d" text read back like atoi, clamping, and the
// file mode in which reads come from a package's settings file.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "system/core/setting_rows.h"
#include "system/core/settings_backend.h"

namespace sys {

// atoi as the C runtime does it: leading white space, an optional sign, digits up to the first
// non-digit; 0 without digits. Out-of-range values saturate instead of overflowing.
int AtoiValue(const std::string& text);
// "%d".
std::string FormatInt(int value);
// Clamps to at most `upper`, then to at least `lower`, unless a bound is -1.
int ClampSetting(int value, int lower, int upper);

class SettingsValues {
 public:
  // `registryPath` is relative to the current user's root; `mirrorFile` is the INI file that
  // every write is copied to.
  SettingsValues(SettingsBackend& backend, std::string registryPath, std::string mirrorFile);
  SettingsValues(const SettingsValues&) = delete;
  SettingsValues& operator=(const SettingsValues&) = delete;

  std::string GetString(const std::string& section, const std::string& key, const std::string& def);
  int GetInt(const std::string& section, const std::string& key, int def, int lower, int upper);
  // The result is that of the mirror write; a failed registry write is ignored.
  bool PutString(const std::string& section, const std::string& key, const std::string& value);
  bool PutInt(const std::string& section, const std::string& key, int value);
  // The same through a row: its default and bounds.
  int Get(const IntSetting& row) { return GetInt(row.section, row.key, row.def, row.low, row.high); }
  std::string Get(const TextSetting& row) { return GetString(row.section, row.key, row.def); }
  bool Put(const IntSetting& row, int value) { return PutInt(row.section, row.key, value); }
  bool Put(const TextSetting& row, const std::string& value) { return PutString(row.section, row.key, value); }
  // A row whose default the reader works out (a size that follows the monitor's DPI, the value
  // in use); its bounds still apply.
  int GetOr(const IntSetting& row, int def) { return GetInt(row.section, row.key, def, row.low, row.high); }
  std::string GetOr(const TextSetting& row, const std::string& def) { return GetString(row.section, row.key, def); }
  // A key of a group.
  int Get(const IntSettingGroup& group, const std::string& key) {
    return GetInt(group.section, key, group.def, group.low, group.high);
  }
  std::string Get(const TextSettingGroup& group, const std::string& key) {
    return GetString(group.section, key, group.def);
  }
  bool Put(const IntSettingGroup& group, const std::string& key, int value) {
    return PutInt(group.section, key, value);
  }
  bool Put(const TextSettingGroup& group, const std::string& key, const std::string& value) {
    return PutString(group.section, key, value);
  }
  long Delete(const TextSettingGroup& group, const std::string& key) { return DeleteValue(group.section, key); }
  // Registry only; the mirror keeps its line.
  long DeleteValue(const std::string& section, const std::string& key);
  // On: reads come from `path` (writes still go to the registry and the mirror). Off: registry.
  void UseReadFile(bool on, const std::string& path);

  bool FileMode() const;
  std::string ReadFilePath() const;
  const std::string& RegistryPath() const { return registryPath_; }
  const std::string& MirrorFile() const { return mirrorFile_; }
  std::string SectionKey(const std::string& section) const { return registryPath_ + "\\" + section; }

  // For SettingsBatch: the backend, and several mirror lines of one section in one write.
  SettingsBackend& Backend() { return backend_; }
  bool PutMirrorSection(const std::string& section, const std::vector<SettingPair>& values);

 private:
  SettingsBackend& backend_;
  const std::string registryPath_;
  const std::string mirrorFile_;
  // Worker threads read while the UI thread may switch the mode; only the mode is guarded,
  // every value call opens its own key.
  mutable std::mutex modeLock_;
  bool fileMode_ = false;
  std::string readFile_;
  // A batch's section write reads the section and writes it back; a single write in between
  // from another thread would be lost.
  std::mutex mirrorLock_;
};

}  // namespace sys
