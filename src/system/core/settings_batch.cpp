#include "system/core/settings_batch.h"

#include <algorithm>

namespace sys {

namespace {

// Without regard to ASCII case, as the registry and the profile functions compare. Names that
// differ only beyond ASCII stay two entries; written in order they still end as single writes.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

SettingsBatch::Section& SettingsBatch::SectionNamed(const std::string& name) {
  for (Section& s : sections_)
    if (SameName(s.name, name)) return s;
  sections_.push_back(Section{name, nullptr, false, {}});
  return sections_.back();
}

void SettingsBatch::PutString(const std::string& section, const std::string& key, const std::string& value) {
  Section& s = SectionNamed(section);
  if (!values_.RegistryPath().empty()) {
    if (!s.keyTried) {
      s.key = values_.Backend().OpenRegistryForWrites(values_.SectionKey(section));
      s.keyTried = true;
    }
    // As with a single write, a failed registry write is ignored.
    if (s.key) s.key->Write(key, value);
  }
  for (SettingPair& line : s.mirror) {
    if (SameName(line.first, key)) {
      line.second = value;
      return;
    }
  }
  s.mirror.emplace_back(key, value);
}

bool SettingsBatch::Commit() {
  bool all = true;
  for (const Section& s : sections_)
    if (!s.mirror.empty() && !values_.PutMirrorSection(s.name, s.mirror)) all = false;
  sections_.clear();
  return all;
}

}  // namespace sys
