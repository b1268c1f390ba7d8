#include "text/core/web_address.h"

#include <cstring>

namespace text {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
  std::size_t rest = 0;
  if (StartsWithNoCase(address, "http://")) {
    rest = 7;
  } else if (StartsWithNoCase(address, "https://")) {
    rest = 8;
  } else {
    return false;
  }
  // A host must follow: "http://" alone or "http:///x" opens nothing useful.
  if (rest >= address.size()) return false;
  const char c = address[rest];
  return c != '/' && c != '\\' && static_cast<unsigned char>(c) > ' ';
}

}  // namespace text
