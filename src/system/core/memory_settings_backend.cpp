/*
 * Keeps registry values and profile lines in nested maps whose comparator ignores ASCII case, so
 * lookups need no normalising of names. Registry writes, single or through an opened writer, end
 * in the same method, and one switch makes them fail. Profile writes have their own switch and a
 * counter, both of which the direct setter bypasses so that tests can prepare file content
 * unnoticed.
 */
#include "system/core/memory_settings_backend.h"

#include <algorithm>
#include <utility>

namespace sys {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Holds only the subkey and a reference to the backend, which must therefore outlive the writer.
// Each write goes through the backend's own method, so a failure switched on after opening still
// takes effect.
class MemoryRegistryWriter final : public RegistryWriter {
 public:
  MemoryRegistryWriter(MemorySettingsBackend& backend, std::string subkey) : backend_(backend), subkey_(std::move(subkey)) {}
  bool Write(const std::string& name, const std::string& value) override {
    return backend_.WriteRegistryString(subkey_, name, value);
  }

 private:
  MemorySettingsBackend& backend_;
  const std::string subkey_;
};

}  // namespace

// Two names are the same map key when neither sorts before the other, as with "Run" and "RUN".
// Comparing as unsigned char puts bytes above 127 after ASCII whether char is signed or not.
bool MemorySettingsBackend::NoCase::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  });
}

bool MemorySettingsBackend::ReadRegistryString(const std::string& subkey, const std::string& name,
                                               std::string& value) {
  auto key = registry_.find(subkey);
  if (key == registry_.end()) return false;
  auto found = key->second.find(name);
  if (found == key->second.end()) return false;
  // Cuts at the first zero, so "ab", a zero and "cd" read back as "ab". Without a zero, find gives
  // npos and substr takes the whole text.
  value = found->second.substr(0, found->second.find('\0'));
  return true;
}

bool MemorySettingsBackend::WriteRegistryString(const std::string& subkey, const std::string& name,
                                                const std::string& value) {
  if (failRegistryWrites_) return false;
  // Creates the subkey when needed. A name already present in another case keeps its first
  // spelling and only gets the new value.
  registry_[subkey][name] = value;
  return true;
}

std::unique_ptr<RegistryWriter> MemorySettingsBackend::OpenRegistryForWrites(const std::string& subkey) {
  if (failRegistryWrites_) return nullptr;
  return std::make_unique<MemoryRegistryWriter>(*this, subkey);
}

long MemorySettingsBackend::DeleteRegistryValue(const std::string& subkey, const std::string& name) {
  auto key = registry_.find(subkey);
  // A missing key and a missing value give the same code, since erase returns 0 when nothing
  // matched. A key that loses its last value stays in the map.
  if (key == registry_.end() || key->second.erase(name) == 0) return kErrorFileNotFound;
  return 0;
}

bool MemorySettingsBackend::WriteIniString(const std::string& file, const std::string& section,
                                               const std::string& key, const std::string& value) {
  // Checked before the counter, so failed writes are not counted.
  if (failIniWrites_) return false;
  ++iniFileWrites_;
  SetIniString(file, section, key, value);
  return true;
}

bool MemorySettingsBackend::WriteIniStrings(const std::string& file, const std::string& section,
                                            const std::vector<SettingPair>& values) {
  if (failIniWrites_) return false;
  // Counts once for the whole list, however many pairs it holds.
  ++iniFileWrites_;
  for (const auto& [key, value] : values) SetIniString(file, section, key, value);
  return true;
}

std::string MemorySettingsBackend::ReadIniString(const std::string& file, const std::string& section,
                                                     const std::string& key, const std::string& def) {
  std::string value = def;
  auto f = files_.find(file);
  if (f != files_.end()) {
    auto s = f->second.find(section);
    if (s != f->second.end()) {
      auto k = s->second.find(key);
      if (k != s->second.end()) value = k->second;
    }
  }
  // The limit applies to the default as well: a text of 5000 characters comes back with 4095,
  // leaving room for the terminating zero of the 4096-character buffer.
  if (value.size() > kIniBufferSize - 1) value.resize(kIniBufferSize - 1);
  return value;
}

void MemorySettingsBackend::SetIniString(const std::string& file, const std::string& section,
                                             const std::string& key, const std::string& value) {
  // Each index creates the missing level, so file and section need no setup.
  files_[file][section][key] = value;
}

bool MemorySettingsBackend::HasRegistryValue(const std::string& subkey, const std::string& name) const {
  auto key = registry_.find(subkey);
  return key != registry_.end() && key->second.count(name) != 0;
}

bool MemorySettingsBackend::HasIniString(const std::string& file, const std::string& section,
                                             const std::string& key) const {
  // Looks up level by level with find, because asking must not create the file or section.
  auto f = files_.find(file);
  if (f == files_.end()) return false;
  auto s = f->second.find(section);
  return s != f->second.end() && s->second.count(key) != 0;
}

}  // namespace sys
