/*
 * Reduces a path component to its base name and compares that with the fixed device names, then
 * with COM or LPT plus one number character.
 */
#include "text/core/device_name.h"

namespace text {

namespace {

// Only `a` is folded, so `b` must be given in capitals.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

bool IsDeviceName(std::string_view component) {
  // Without a dot the whole component is the base; "com1 .txt" is cut to "com1".
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::string_view kPlain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  for (std::string_view device : kPlain)
    if (SameNoCase(base, device)) return true;
  if (base.size() == 4 && (SameNoCase(base.substr(0, 3), "COM") || SameNoCase(base.substr(0, 3), "LPT"))) {
    const unsigned char n = static_cast<unsigned char>(base[3]);
    // Digits 0-9 and the superscripts 1, 2, 3 of code page 1252, which Windows maps to devices too.
    return (n >= '0' && n <= '9') || n == 0xB9 || n == 0xB2 || n == 0xB3;
  }
  return false;
}

}  // namespace text
