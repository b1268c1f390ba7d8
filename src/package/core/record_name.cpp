/*
 * Decides whether a record name may serve as a relative path by cutting it at separators and
 * testing each component; one bad component refuses the whole name.
 */
#include "package/core/record_name.h"

#include <cctype>
#include <cstring>

#include "text/core/device_name.h"

namespace package {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsSafeComponent(const std::string& component) {
  if (component.empty()) return false;
  const char last = component.back();
  if (last == '.' || last == ' ') return false;  // also "." and ".."
  for (unsigned char c : component) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::strchr(":*?\"<>|", c)) return false;
  }
  return !text::IsDeviceName(component);
}

}  // namespace

bool IsSafeRecordName(const std::string& name) {
  if (name.empty() || IsSeparator(name[0])) return false;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    // A doubled or closing separator yields an empty component here, so "a\\b" and "a\" are both
    // refused.
    if (!IsSafeComponent(name.substr(start, end - start))) return false;
    if (end == name.size()) return true;
    start = end + 1;
  }
}

}  // namespace package
