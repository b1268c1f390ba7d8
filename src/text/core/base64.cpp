/*
 * Gathers six bits per letter and emits a byte whenever at least eight are waiting.
 */
#include "text/core/base64.h"

#include <cstdint>

namespace text {

namespace {

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+' || c == '-') return 62;  // "-" and "_" of the URL-safe alphabet too
  if (c == '/' || c == '_') return 63;
  return -1;
}

}  // namespace

std::string DecodeBase64(std::string_view encoded) {
  std::string out;
  out.reserve(encoded.size() / 4 * 3 + 3);
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : encoded) {
    if (c == '=') break;
    const int value = ValueOf(c);
    if (value < 0) continue;
    // "TWE=": T (19) and W (22) make 12 bits, giving 0x4D and leaving 4; E (4) makes 10, giving
    // 0x61, and the last 2 bits are dropped.
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

}  // namespace text
