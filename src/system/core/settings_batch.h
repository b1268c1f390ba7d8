// Many settings writes at once, as an install makes them: each value goes into the registry at
// once (reads see it right away) through one key kept open per section, and the INI mirror is
// written once per section at Commit instead of once per value. The mirror ends up as the same
// writes one by one would leave it; later writes of a key win.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "system/core/settings_values.h"

namespace sys {

class SettingsBatch {
 public:
  explicit SettingsBatch(SettingsValues& values) : values_(values) {}
  ~SettingsBatch() { Commit(); }
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;

  void PutString(const std::string& section, const std::string& key, const std::string& value);
  void PutInt(const std::string& section, const std::string& key, int value) {
    PutString(section, key, FormatInt(value));
  }
  // Writes the mirror, sections in the order of their first write; true when every section
  // was written. The batch is empty afterwards and may be used again.
  bool Commit();

 private:
  struct Section {
    std::string name;
    std::unique_ptr<RegistryWriter> key;
    bool keyTried = false;
    std::vector<SettingPair> mirror;
  };
  Section& SectionNamed(const std::string& name);

  SettingsValues& values_;
  std::vector<Section> sections_;
};

}  // namespace sys
