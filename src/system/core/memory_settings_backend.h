// A settings backend held in memory, for tests of code that reads and writes settings. Key,
// value, section and file names compare without regard to (ASCII) case, as the system's do.
#pragma once
#include <map>
#include <string>

#include "system/core/settings_backend.h"

namespace sys {

class MemorySettingsBackend final : public SettingsBackend {
 public:
  bool ReadRegistryString(const std::string& subkey, const std::string& name, std::string& value) override;
  bool WriteRegistryString(const std::string& subkey, const std::string& name, const std::string& value) override;
  std::unique_ptr<RegistryWriter> OpenRegistryForWrites(const std::string& subkey) override;
  long DeleteRegistryValue(const std::string& subkey, const std::string& name) override;
  bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value) override;
  bool WriteIniStrings(const std::string& file, const std::string& section,
                       const std::vector<SettingPair>& values) override;
  std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& def) override;

  // Direct access for tests: a value only in the file, or whether the registry holds one.
  void SetIniString(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value);
  bool HasRegistryValue(const std::string& subkey, const std::string& name) const;
  bool HasIniString(const std::string& file, const std::string& section, const std::string& key) const;
  // Makes every registry or profile write fail.
  void FailRegistryWrites(bool fail) { failRegistryWrites_ = fail; }
  void FailIniWrites(bool fail) { failIniWrites_ = fail; }
  // How often the profile file was written (one count per call, single or several keys).
  int IniFileWrites() const { return iniFileWrites_; }

  static constexpr long kErrorFileNotFound = 2;

 private:
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  using Values = std::map<std::string, std::string, NoCase>;
  std::map<std::string, Values, NoCase> registry_;                         // subkey -> values
  std::map<std::string, std::map<std::string, Values, NoCase>, NoCase> files_;  // file -> section -> keys
  bool failRegistryWrites_ = false;
  bool failIniWrites_ = false;
  int iniFileWrites_ = 0;
};

}  // namespace sys
