#include "system/registry_settings_backend.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "system/registry_values.h"
#include "framework/handles.h"

namespace sys {

namespace {

class KeyWriter final : public RegistryWriter {
 public:
  bool Create(const std::string& subkey) {
    return key_.Create(HKEY_CURRENT_USER, subkey.c_str(), KEY_SET_VALUE) == ERROR_SUCCESS;
  }
  bool Write(const std::string& name, const std::string& value) override {
    return ::RegSetValueExA(key_.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
  }

 private:
  fw::RegKey key_;
};

bool IsProfileSpace(char c) { return c == ' ' || c == '\t'; }

// A key name as the profile functions match it: without the blanks around it, ASCII case folded.
// Wine's profile functions tell "\xDC" from "\xFC" (two lines after two single writes), so
// only ASCII letters are folded here.
std::string FoldedKey(const std::string& key) {
  std::size_t begin = 0, end = key.size();
  while (begin < end && IsProfileSpace(key[begin])) ++begin;
  while (end > begin && IsProfileSpace(key[end - 1])) --end;
  std::string folded = key.substr(begin, end - begin);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// The section's lines ("key=value", zero after each) as the profile functions give them.
std::string ReadIniSection(const std::string& file, const std::string& section) {
  std::vector<char> buffer(1 << 15);
  for (;;) {
    const DWORD length = ::GetPrivateProfileSectionA(section.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                     file.c_str());
    // A full buffer reports its size less two.
    if (length + 2 < buffer.size() || buffer.size() >= (1u << 26)) return std::string(buffer.data(), length);
    buffer.assign(buffer.size() * 4, '\0');
  }
}

}  // namespace

bool RegistrySettingsBackend::ReadRegistryString(const std::string& subkey, const std::string& name,
                                                 std::string& value) {
  DWORD size = RegValueSize(HKEY_CURRENT_USER, subkey, name);
  if (size == 0) return false;
  // One byte more than reported, so that a value stored without its zero still ends in one.
  std::vector<char> buffer(size + 1, '\0');
  DWORD bytes = size + 1;
  if (!RegReadValue(HKEY_CURRENT_USER, subkey, name, buffer.data(), &bytes)) return false;
  value.assign(buffer.data());
  return true;
}

bool RegistrySettingsBackend::WriteRegistryString(const std::string& subkey, const std::string& name,
                                                  const std::string& value) {
  return RegWriteValue(HKEY_CURRENT_USER, subkey, name, value.c_str(), static_cast<DWORD>(value.size() + 1), REG_SZ);
}

std::unique_ptr<RegistryWriter> RegistrySettingsBackend::OpenRegistryForWrites(const std::string& subkey) {
  auto writer = std::make_unique<KeyWriter>();
  if (!writer->Create(subkey)) return nullptr;
  return writer;
}

long RegistrySettingsBackend::DeleteRegistryValue(const std::string& subkey, const std::string& name) {
  fw::RegKey key;
  LONG result = key.Open(HKEY_CURRENT_USER, subkey.c_str(), KEY_ALL_ACCESS);
  if (result != ERROR_SUCCESS) return result;
  return ::RegDeleteValueA(key.Get(), name.c_str());
}

bool RegistrySettingsBackend::WriteIniString(const std::string& file, const std::string& section,
                                                 const std::string& key, const std::string& value) {
  return ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != FALSE;
}

bool RegistrySettingsBackend::WriteIniStrings(const std::string& file, const std::string& section,
                                              const std::vector<SettingPair>& values) {
  if (values.size() == 1) return WriteIniString(file, section, values[0].first, values[0].second);
  // Each WritePrivateProfileStringA rewrites the whole file (under Wine too, where 300 of them
  // into a growing mirror took 200 to 900 ms): the section is read, changed here and written
  // back in one call instead. Replacing a section drops its comment lines and lines without
  // "="; the mirror is only ever written by the store, so it holds none.
  std::vector<SettingPair> lines;
  const std::string text = ReadIniSection(file, section);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\0', at), text.size());
    const std::string line = text.substr(at, end - at);
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    at = end + 1;
  }
  // Lines by their key folded to lower case, the first of equal keys as the profile functions find it.
  std::unordered_map<std::string, std::size_t> where;
  for (std::size_t i = 0; i < lines.size(); ++i) where.emplace(FoldedKey(lines[i].first), i);
  for (const auto& [key, value] : values) {
    const auto [found, added] = where.emplace(FoldedKey(key), lines.size());
    if (added)
      lines.emplace_back(key, value);
    else
      lines[found->second].second = value;
  }
  std::string out;
  for (const auto& [key, value] : lines) {
    out += key;
    out += '=';
    out += value;
    out += '\0';
  }
  out += '\0';
  return ::WritePrivateProfileSectionA(section.c_str(), out.c_str(), file.c_str()) != FALSE;
}

std::string RegistrySettingsBackend::ReadIniString(const std::string& file, const std::string& section,
                                                       const std::string& key, const std::string& def) {
  std::vector<char> buffer(kIniBufferSize, '\0');
  DWORD length = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                                            kIniBufferSize, file.c_str());
  return std::string(buffer.data(), length);
}

}  // namespace sys
