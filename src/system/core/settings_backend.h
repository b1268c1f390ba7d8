// Where the settings store keeps its values: the registry below the current user's root and the
// profile (INI) functions. The Win32 backend calls the system; the in-memory one serves tests.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sys {

// A key name and its value, in the order they were written.
using SettingPair = std::pair<std::string, std::string>;

// One registry key held open for several writes.
class RegistryWriter {
 public:
  virtual ~RegistryWriter() = default;
  // Stores a REG_SZ with its terminating zero.
  virtual bool Write(const std::string& name, const std::string& value) = 0;
};

class SettingsBackend {
 public:
  // `subkey` is relative to the current user's root. False when the key or the value is
  // missing or cannot be read; `value` then stays as it was. A stored string ends at its
  // first zero.
  virtual bool ReadRegistryString(const std::string& subkey, const std::string& name, std::string& value) = 0;
  // Creates the key when it is missing; stores a REG_SZ with its terminating zero.
  virtual bool WriteRegistryString(const std::string& subkey, const std::string& name, const std::string& value) = 0;
  // Creates the key when it is missing; nullptr when it cannot be opened.
  virtual std::unique_ptr<RegistryWriter> OpenRegistryForWrites(const std::string& subkey) = 0;
  // The system's error code (0 on success).
  virtual long DeleteRegistryValue(const std::string& subkey, const std::string& name) = 0;

  // A file named without a folder is resolved by the system (the Windows folder).
  virtual bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                                  const std::string& value) = 0;
  // The same as WriteIniString for each pair in order, with the file written once: keys already
  // in the section keep their place, new ones follow in order.
  virtual bool WriteIniStrings(const std::string& file, const std::string& section,
                               const std::vector<SettingPair>& values) = 0;
  // At most kIniBufferSize - 1 characters; the default when the key is missing.
  virtual std::string ReadIniString(const std::string& file, const std::string& section,
                                        const std::string& key, const std::string& def) = 0;

  static constexpr unsigned kIniBufferSize = 4096;

 protected:
  ~SettingsBackend() = default;
};

}  // namespace sys
