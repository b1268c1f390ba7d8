/*
 * Plans the receiver's settings as an ordered list of writes and stores nothing itself. The
 * carried table goes in first; later steps append the same keys again with paths, limits or a
 * masked address. The writes must therefore be made in list order, so that the last value for a
 * key is the one that stays.
 */
#include "package/core/apply_settings.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "package/core/carried_settings.h"
#include "package/core/make_folders.h"
#include "package/core/record_name.h"
#include "package/core/reserved_words.h"

namespace package {

namespace {

// Null means the key was not carried, which callers treat differently from an empty value. The
// pointer refers into `s` and holds only while that entry exists.
const std::string* Find(const PackageSettings& s, const std::string& section, const std::string& key) {
  auto sec = s.find(section);
  if (sec == s.end()) return nullptr;
  auto value = sec->second.find(key);
  return value == sec->second.end() ? nullptr : &value->second;
}

std::string LowerCase1252(std::string text) {
  for (char& c : text) {
    // Where char is signed, 0xC4 would be negative and miss the range test. As unsigned it is
    // found and becomes 0xE4 ("Ä" to "ä"); 0xD7 is the multiplication sign and has no lower case.
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 0x20);
  }
  return text;
}

}  // namespace

std::string NormaliseInstallPath(std::string path) {
  // Slashes are turned before the collapse, so that doubled or mixed separators such as "//" and
  // "/\" are merged too.
  for (char& c : path)
    if (c == '/') c = '\\';
  return CollapseBackslashes(path, true);
}

std::vector<SettingWrite> PlanPackageSettings(const PackageSettings& carried, const std::string& installFolder,
                                              const RecordWritten& written) {
  const std::string folder = NormaliseInstallPath(installFolder);
  // Without a `written` callback nothing counts as missing, and an empty name never does.
  auto missing = [&](const std::string& name) { return written && !name.empty() && !written(name); };
  auto below = [&](const std::string& name) {
    // Normalised again after joining, because an install folder typed with a trailing "\" would
    // otherwise give a doubled one.
    return IsSafeRecordName(name) && !missing(name) ? NormaliseInstallPath(folder + "\\" + name) : std::string();
  };
  // Keys whose values name records.
  auto namesRecord = [](const std::string& section, const std::string& key) {
    auto is = [&](const sys::SettingKey& k) { return section == k.section && key == k.key; };
    for (int role = 0; role < clk::kRoleCount; ++role)
      if (is(sys::KeyOf(clk::PicturePathSetting(role)))) return true;
    return is(sys::KeyOf(snow::kFlakeFileSetting)) || is(sys::KeyOf(imaging::kLogoSetting));
  };
  std::vector<SettingWrite> writes;
  auto put = [&](const std::string& section, const std::string& key, const std::string& value) {
    writes.push_back({section, key, value});
  };

  // The slideshow's lists are written below, renumbered; their carried keys would leave strays
  // behind the count (and record names where paths belong).
  for (const auto& [section, keys] : carried) {
    if (section == screensaver::kPictureSection || section == screensaver::kCaptionSection) continue;
    for (const auto& [key, value] : keys)
      if (!(namesRecord(section, key) && missing(value))) put(section, key, value);
  }

  // Pictures in the order of their numbers ("Bild10" after "Bild9"), renumbered from 0.
  std::map<long, std::string> pictures;
  if (auto bs = carried.find(screensaver::kPictureSection); bs != carried.end()) {
    for (const auto& [key, value] : bs->second) {
      // Only the prefix followed by a whole non-negative number is accepted; the bare prefix or
      // "Bild3x" is skipped. The numeric map key puts 9 before 10, where text order would not. A
      // missing picture is left out before numbering, so it leaves no gap.
      const std::size_t length = std::strlen(screensaver::kPictureKeyPrefix);
      if (key.compare(0, length, screensaver::kPictureKeyPrefix) != 0 || key.size() == length) continue;
      char* end = nullptr;
      const long number = std::strtol(key.c_str() + length, &end, 10);
      if (*end == 0 && number >= 0 && !missing(value)) pictures[number] = key;
    }
  }
  int k = 0;
  for (const auto& [number, key] : pictures) {
    // Pictures 2, 9 and 10 become 0, 1 and 2, and the count below becomes "3". Path and title are
    // still looked up under the old key. A refused name gives an empty path but keeps its place in
    // the count.
    const std::string name = screensaver::PictureKey(k++);
    put(screensaver::kPictureSection, name, below(*Find(carried, screensaver::kPictureSection, key)));
    const std::string* title = Find(carried, screensaver::kCaptionSection, key);
    put(screensaver::kCaptionSection, name, title ? *title : std::string());
  }
  const sys::SettingKey count = sys::KeyOf(screensaver::kPictureCountSetting);
  // Written even for no pictures, as "0", and after the table, so it replaces the sender's carried
  // count.
  put(count.section, count.key, std::to_string(k));

  if (auto own = carried.find(ticker::kOwnSourcesSection); own != carried.end()) {
    for (const auto& [key, value] : own->second) {
      put(ticker::kOwnSourcesSection, key, value);
      // A source carried without its flag gets an empty one, so that each source has both values.
      const std::string* load = Find(carried, ticker::kOwnSourcesEnabledSection, key);
      put(ticker::kOwnSourcesEnabledSection, key, load ? *load : std::string());
    }
  }

  for (int role = 0; role < clk::kRoleCount; ++role) {
    const sys::TextSetting path = clk::PicturePathSetting(role);
    const std::string* name = Find(carried, path.section, path.key);
    // Every role is written, so a clock image that was not carried clears the path the receiver
    // had.
    put(path.section, path.key, name && !name->empty() ? below(*name) : std::string());
  }
  auto carry = [&](const sys::SettingKey& k) {
    if (const std::string* value = Find(carried, k.section, k.key)) put(k.section, k.key, *value);
  };
  for (const sys::SettingKey& k : kCarriedClockValues) carry(k);
  for (const sys::SettingKey& k : kCarriedSaverValues) carry(k);

  const sys::SettingKey flakeFile = sys::KeyOf(snow::kFlakeFileSetting);
  if (const std::string* file = Find(carried, flakeFile.section, flakeFile.key))
    put(flakeFile.section, flakeFile.key, file->empty() ? std::string() : below(*file));
  for (const sys::SettingKey& k : kCarriedSnowValues) carry(k);
  // Has to follow the plain copy of the snow values, or the unlimited number would be written
  // last. A speed of "45" becomes "30", while "7" keeps its text; text that is no number reads as
  // 0 and also passes unchanged.
  auto limit = [&](const sys::SettingKey& k, int highest) {
    if (const std::string* value = Find(carried, k.section, k.key))
      put(k.section, k.key, std::atoi(value->c_str()) > highest ? std::to_string(highest) : *value);
  };
  limit(sys::KeyOf(snow::kSpeedSetting), kReceivedSnowSpeedLimit);
  limit(sys::KeyOf(snow::kCountSetting), kReceivedSnowCountLimit);

  const sys::SettingKey logoKey = sys::KeyOf(imaging::kLogoSetting);
  if (const std::string* logo = Find(carried, logoKey.section, logoKey.key); logo && !logo->empty())
    put(logoKey.section, logoKey.key, below(*logo));
  const sys::SettingKey url = sys::KeyOf(ticker::kUrlSetting);
  // Lower-cased first, so the masking sees one spelling whatever case the sender used.
  if (const std::string* address = Find(carried, url.section, url.key))
    put(url.section, url.key, MaskReservedWords(LowerCase1252(*address)));
  return writes;
}

}  // namespace package
