/*
 * Checks, cleans and resolves web addresses, working on bytes and without any network access.
 * IsWebAddress cuts the host out of the address and passes it to the check for bracketed hosts or
 * for names. CleanLink turns a raw link into printable ASCII, using Utf8SequenceAt to decide how
 * each byte beyond ASCII is read. ResolveAddress splits the base into scheme, authority, path and
 * query and lets RemoveDotSegments tidy the joined path. The three public functions do not call
 * each other, so a cleaned or resolved link has not thereby passed IsWebAddress.
 */
#include "text/core/web_address.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text/core/best_fit_1252.h"

namespace text {

namespace {

// `prefix` must be in lower case, because only the letters of `text` are folded.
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

namespace {

bool IsAsciiAlnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A host name: letters, digits, "-", "_", "." and letters beyond ASCII (the browser turns
// those into their ASCII form), with at least one letter or digit.
bool IsHostName(const std::string& host) {
  bool named = false;
  for (char ch : host) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Bytes 0x80 to 0xBF fall through to the refusal below. A host made only of dots and dashes is
    // refused at the end because `named` stays false.
    if (IsAsciiAlnum(c) || c >= 0xC0) named = true;
    else if (c != '-' && c != '_' && c != '.') return false;
  }
  return named;
}

bool IsPort(const std::string& port) {
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return port.size() <= 5;
}

// "[v6 address]" with an optional ":port".
bool IsBracketedHost(const std::string& host) {
  const std::size_t close = host.find(']');
  // The caller has seen "[" at index 0, so a "]" at index 1 would mean empty brackets.
  if (close == std::string::npos || close < 2) return false;
  for (std::size_t i = 1; i < close; ++i) {
    const unsigned char c = static_cast<unsigned char>(host[i]);
    if (!(IsAsciiAlnum(c) || c == ':' || c == '.')) return false;
  }
  if (close + 1 == host.size()) return true;
  // In "[::1]:8080" the bracket closes at 4, the colon is at 5 and the port starts at 6. Anything
  // but a colon after the bracket is refused.
  return host[close + 1] == ':' && IsPort(host.substr(close + 2));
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
  // Nothing the shell or a browser's command line would read as the end of the address or as a
  // second argument: no blank, quote, control byte or backslash anywhere.
  for (char ch : address) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c == 0x7F || c == 0xA0 || c == '"' || c == '\\') return false;
  }
  // The host part ends at the first of these three characters, so an "@" or ":" in the path or
  // query has no effect on the checks below.
  const std::size_t authorityEnd = std::min(address.find_first_of("/?#", rest), address.size());
  std::string host = address.substr(rest, authorityEnd - rest);
  const std::size_t at = host.rfind('@');
  if (at != std::string::npos) host.erase(0, at + 1);
  if (host.empty()) return false;
  // Brackets are handled before the search for a colon, since a v6 address contains colons itself.
  if (host[0] == '[') return IsBracketedHost(host);
  const std::size_t colon = host.find(':');
  if (colon != std::string::npos && !IsPort(host.substr(colon + 1))) return false;
  // Without a colon the count is npos and the whole host is checked.
  return IsHostName(host.substr(0, colon));
}

namespace {

// Length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  std::uint32_t cp = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms. That is why
  // `shortest` below needs no range test for two bytes.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, cp = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, cp = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, cp = lead & 0x07;
  else return 0;
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[at + i]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  const bool shortest = (length == 3 && cp >= 0x800) || (length == 4 && cp >= 0x10000) || length == 2;
  // Overlong forms, surrogates and values above 0x10FFFF give 0, so the caller reads such bytes
  // one by one. E0 80 80, for example, decodes to 0, which is below 0x800.
  if (!shortest || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return length;
}

void AppendEscaped(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

}  // namespace

std::string CleanLink(std::string_view raw) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  std::size_t begin = 0, end = raw.size();
  while (begin < end && blank(raw[begin])) ++begin;
  while (end > begin && blank(raw[end - 1])) --end;
  const std::string_view link = raw.substr(begin, end - begin);
  std::string out;
  out.reserve(link.size());
  for (std::size_t i = 0; i < link.size();) {
    const unsigned char c = static_cast<unsigned char>(link[i]);
    if (c < 0x80) {
      if (c == ' ' || c == '"' || c == '\\') AppendEscaped(out, c);
      else if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
      ++i;
      continue;
    }
    const std::size_t sequence = Utf8SequenceAt(link, i);
    if (sequence > 0) {
      for (std::size_t k = 0; k < sequence; ++k) AppendEscaped(out, static_cast<unsigned char>(link[i + k]));
      i += sequence;
      continue;
    }
    std::string utf8;
    // A lone byte E4 becomes "%C3%A4", the same as the UTF-8 pair C3 A4 gives above, so both
    // spellings of the letter end as one link.
    AppendUtf8(utf8, CodePointOf1252(c));
    for (char u : utf8) AppendEscaped(out, static_cast<unsigned char>(u));
    ++i;
  }
  return out;
}

namespace {

// Length of the "scheme:" at the start of `address`, 0 when it has none.
std::size_t SchemeLength(const std::string& address) {
  std::size_t i = 0;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  // A scheme must start with a letter. The scan below stops at "/", so "a/b:c" has no scheme
  // although it contains a colon.
  if (address.empty() || !alpha(address[0])) return 0;
  while (i < address.size() && (alpha(address[i]) || (address[i] >= '0' && address[i] <= '9') ||
                                address[i] == '+' || address[i] == '-' || address[i] == '.'))
    ++i;
  return i < address.size() && address[i] == ':' ? i + 1 : 0;
}

// Removes "." and ".." segments of a path that starts with "/".
std::string RemoveDotSegments(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 1;
  bool directory = false;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string segment = path.substr(start, slash - start);
    directory = slash < path.size();
    if (segment == "..") {
      // A ".." with nothing left to remove is dropped, so the path never climbs above the root.
      if (!segments.empty()) segments.pop_back();
      directory = true;
    } else if (segment == ".") {
      directory = true;
    } else {
      // Empty segments are kept. The one after a final "/" is what preserves that slash: "/a/"
      // gives "a" and "", joined again as "/a/".
      segments.push_back(segment);
      directory = false;
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& s : segments) out += "/" + s;
  // A path ending in "." or ".." names a directory: "/a/b/.." becomes "/a/".
  if (directory || out.empty()) out += '/';
  return out;
}

}  // namespace

std::string ResolveAddress(const std::string& base, const std::string& reference) {
  if (SchemeLength(reference) > 0) return reference;
  const std::size_t scheme = SchemeLength(base);
  if (scheme == 0 || base.compare(scheme, 2, "//") != 0) return reference;
  if (reference.empty()) return base;
  // This has to be tested before the single "/" case below, which would take the host for a path.
  if (reference.compare(0, 2, "//") == 0) return base.substr(0, scheme) + reference;
  const std::size_t pathStart = std::min(base.find_first_of("/?#", scheme + 2), base.size());
  const std::string authority = base.substr(0, pathStart);
  const std::size_t queryStart = std::min(base.find_first_of("?#", pathStart), base.size());
  std::string path = base.substr(pathStart, queryStart - pathStart);
  if (path.empty()) path = "/";
  // Only the base's own fragment is replaced; its query stays.
  if (reference[0] == '#') return base.substr(0, std::min(base.find('#'), base.size())) + reference;
  if (reference[0] == '?') return authority + path + reference;
  const std::size_t refEnd = std::min(reference.find_first_of("?#"), reference.size());
  const std::string refPath = reference.substr(0, refEnd);
  const std::string merged = refPath[0] == '/' ? refPath : path.substr(0, path.rfind('/') + 1) + refPath;
  // The reference's query and fragment are added after the dot segments are removed, so dots
  // inside them are left alone.
  return authority + RemoveDotSegments(merged) + reference.substr(refEnd);
}

}  // namespace text
