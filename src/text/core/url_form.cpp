/*
 * Encodes bytes for URL forms, decodes them again and splits query strings. Both UrlFormEncode
 * overloads end in AppendUrlFormEncoded, which looks bytes up in a table built at compile time.
 * ParseQuery splits first and decodes each value afterwards, so an encoded "&" or "=" inside a
 * value cannot split it.
 */
#include "text/core/url_form.h"

namespace text {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

struct AsIsTable {
  bool asIs[256] = {};
  constexpr AsIsTable() {
    for (int c = 'a'; c <= 'z'; ++c) asIs[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) asIs[c] = true;
    for (int c = '0'; c <= '9'; ++c) asIs[c] = true;
    for (char c : {'*', '+', '-', '.', '/', '_'}) asIs[static_cast<unsigned char>(c)] = true;
  }
};
constexpr AsIsTable kAsIs;

bool CopiedAsIs(unsigned char c) { return kAsIs.asIs[c]; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

void AppendUrlFormEncoded(std::string& out, const char* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  // Sized once, then filled in place: the overview page encodes every headline.
  std::size_t escaped = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Only bytes written as "%XX" count here, each needing two more bytes than it had. "a b&" has
    // four bytes and one escape, so it grows to the six of "a+b%26".
    escaped += !CopiedAsIs(c) && c != ' ';
  }
  const std::size_t start = out.size();
  // The size must match exactly what the second loop writes, since that loop does no bounds check.
  // A change to the rules of one loop has to be made in the other.
  out.resize(start + length + 2 * escaped);
  char* to = &out[start];
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (CopiedAsIs(c)) {
      *to++ = static_cast<char>(c);
    } else if (c == ' ') {
      *to++ = '+';
    } else {
      *to++ = '%';
      *to++ = kHex[c >> 4];
      *to++ = kHex[c & 15];
    }
  }
}

std::string UrlFormEncode(const char* bytes, std::size_t length) {
  std::string out;
  AppendUrlFormEncoded(out, bytes, length);
  return out;
}

std::string UrlFormEncode(const std::string& bytes) { return UrlFormEncode(bytes.data(), bytes.size()); }

std::string UrlFormDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 1 < n && text[i + 1] == '%') {
      // This test comes before the hex case, so "%%41" gives "%41" and not a byte made from "%4".
      out += '%';
      ++i;
    } else if (c == '%' && i + 2 < n) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

int ParseQuery(const std::string& text, bool decode, QueryPairs& pairs) {
  int added = 0;
  std::size_t begin = 0;
  // The last part sets `begin` to one past the size, which ends the loop. "a=1&&b&c=x=y" adds
  // ("a", "1") and ("c", "x=y") and returns 2.
  while (begin <= text.size()) {
    std::size_t end = text.find('&', begin);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(begin, end - begin);
    const std::size_t equals = part.find('=');
    if (!part.empty() && equals != std::string::npos) {
      std::string value = part.substr(equals + 1);
      // Names are stored as they stand, even when `decode` is set.
      pairs.emplace_back(part.substr(0, equals), decode ? UrlFormDecode(value) : value);
      ++added;
    }
    begin = end + 1;
  }
  return added;
}

}  // namespace text
