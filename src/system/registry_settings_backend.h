// The settings store's backend on the real system: the current user's registry and the
// profile functions.
#pragma once
#include "system/core/settings_backend.h"

namespace sys {

class RegistrySettingsBackend final : public SettingsBackend {
 public:
  // On false `value` is left untouched; a value of zero bytes counts as missing, and the text ends
  // at its first zero.
  bool ReadRegistryString(const std::string& subkey, const std::string& name, std::string& value) override;
  bool WriteRegistryString(const std::string& subkey, const std::string& name, const std::string& value) override;
  // Null when the key cannot be created; otherwise the caller owns the writer, which uses one key
  // for all its writes.
  std::unique_ptr<RegistryWriter> OpenRegistryForWrites(const std::string& subkey) override;
  long DeleteRegistryValue(const std::string& subkey, const std::string& name) override;
  bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value) override;
  // Several pairs are merged into the section in one rewrite; of equal keys in `values` the last
  // wins.
  bool WriteIniStrings(const std::string& file, const std::string& section,
                       const std::vector<SettingPair>& values) override;
  std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& def) override;
};

}  // namespace sys
