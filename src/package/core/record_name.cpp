#include "package/core/record_name.h"

#include <cctype>
#include <cstring>

namespace package {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool IsDeviceName(const std::string& component) {
  // The device name is the part before the first dot, blanks before that dot not counting.
  std::string base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  base = Upper(base);
  static const char* const kPlain[] = {"CON", "NUL", "AUX", "PRN", "CONIN$", "CONOUT$"};
  for (const char* d : kPlain)
    if (base == d) return true;
  if (base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0)) {
    const unsigned char n = static_cast<unsigned char>(base[3]);
    // Digits 0-9 (COM0 and LPT0 are reserved as well) and the superscripts 1, 2, 3 of code
    // page 1252, which Windows maps to devices too.
    return (n >= '0' && n <= '9') || n == 0xB9 || n == 0xB2 || n == 0xB3;
  }
  return false;
}

bool IsSafeComponent(const std::string& component) {
  if (component.empty()) return false;
  const char last = component.back();
  if (last == '.' || last == ' ') return false;  // also "." and ".."
  for (unsigned char c : component) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::strchr(":*?\"<>|", c)) return false;
  }
  return !IsDeviceName(component);
}

}  // namespace

bool IsSafeRecordName(const std::string& name) {
  if (name.empty() || IsSeparator(name[0])) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (!IsSafeComponent(name.substr(start, end - start))) return false;
    if (end == name.size()) return true;
    start = end + 1;
  }
}

}  // namespace package
