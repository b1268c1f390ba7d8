/*
 * Turns stored text into settings and back. A read goes either to the read file or to the
 * registry, depending on the mode; an integer passes through the string read, then parsing, then
 * clamping. A write goes to the registry and then to the mirror file, whatever the mode. Two
 * separate locks guard the mode and the mirror writes, so a slow file write does not hold up
 * readers asking for the mode.
 */
#include "system/core/settings_values.h"

#include <climits>
#include <cstdio>

namespace sys {

namespace {

// The six characters that isspace accepts in the C locale.
bool IsCrtSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

int AtoiValue(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsCrtSpace(text[i])) ++i;
  bool negative = false;
  // Takes at most one sign; for "+-5" the digit loop then stops at once and the result is 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stopping here keeps the 64-bit value from overflowing on long digit strings. 2147483648
    // itself must still pass, because with a minus sign it is INT_MIN.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string FormatInt(int value) {
  // The longest text, "-2147483648", takes 11 characters and the zero.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

int ClampSetting(int value, int lower, int upper) {
  // One bound of -1 switches off both: 500 with bounds -1 and 100 stays 500.
  if (lower == -1 || upper == -1) return value;
  if (value > upper) value = upper;
  if (value < lower) value = lower;
  return value;
}

SettingsValues::SettingsValues(SettingsBackend& backend, std::string registryPath, std::string mirrorFile)
    : backend_(backend), registryPath_(std::move(registryPath)), mirrorFile_(std::move(mirrorFile)) {}

std::string SettingsValues::GetString(const std::string& section, const std::string& key, const std::string& def) {
  bool fileMode;
  std::string readFile;
  {
    // Copies mode and path together, so that a switch in between cannot pair one mode with the
    // other's path, and releases the lock before the slower read.
    std::lock_guard<std::mutex> guard(modeLock_);
    fileMode = fileMode_;
    readFile = readFile_;
  }
  if (fileMode) return backend_.ReadIniString(readFile, section, key, def);

  std::string value;
  if (!backend_.ReadRegistryString(SectionKey(section), key, value) || value.empty()) return def;
  return value;
}

int SettingsValues::GetInt(const std::string& section, const std::string& key, int def, int lower, int upper) {
  // The default takes the same way as a stored value, so it is clamped too: 200 with bounds 0 and
  // 100 gives 100. Text without digits reads as 0, not as the default.
  return ClampSetting(AtoiValue(GetString(section, key, FormatInt(def))), lower, upper);
}

bool SettingsValues::PutString(const std::string& section, const std::string& key, const std::string& value) {
  // An empty registry path means that values are kept in the mirror file only.
  if (!registryPath_.empty()) backend_.WriteRegistryString(SectionKey(section), key, value);
  std::lock_guard<std::mutex> guard(mirrorLock_);
  return backend_.WriteIniString(mirrorFile_, section, key, value);
}

bool SettingsValues::PutMirrorSection(const std::string& section, const std::vector<SettingPair>& values) {
  // The same lock as for single writes, held over the whole section.
  std::lock_guard<std::mutex> guard(mirrorLock_);
  return backend_.WriteIniStrings(mirrorFile_, section, values);
}

bool SettingsValues::PutInt(const std::string& section, const std::string& key, int value) {
  return PutString(section, key, FormatInt(value));
}

long SettingsValues::DeleteValue(const std::string& section, const std::string& key) {
  return backend_.DeleteRegistryValue(SectionKey(section), key);
}

void SettingsValues::UseReadFile(bool on, const std::string& path) {
  std::lock_guard<std::mutex> guard(modeLock_);
  fileMode_ = on;
  // Switching off also clears the path, so a stale one is not reported.
  readFile_ = on ? path : std::string();
}

bool SettingsValues::FileMode() const {
  std::lock_guard<std::mutex> guard(modeLock_);
  return fileMode_;
}

std::string SettingsValues::ReadFilePath() const {
  std::lock_guard<std::mutex> guard(modeLock_);
  return readFile_;
}

}  // namespace sys
