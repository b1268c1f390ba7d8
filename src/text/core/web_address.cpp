#include "text/core/web_address.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

namespace {

// Length of the "scheme:" at the start of `address`, 0 when it has none.
std::size_t SchemeLength(const std::string& address) {
  std::size_t i = 0;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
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
      if (!segments.empty()) segments.pop_back();
      directory = true;
    } else if (segment == ".") {
      directory = true;
    } else {
      segments.push_back(segment);
      directory = false;
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& s : segments) out += "/" + s;
  if (directory || out.empty()) out += '/';
  return out;
}

}  // namespace

std::string ResolveAddress(const std::string& base, const std::string& reference) {
  if (SchemeLength(reference) > 0) return reference;
  const std::size_t scheme = SchemeLength(base);
  if (scheme == 0 || base.compare(scheme, 2, "//") != 0) return reference;
  if (reference.empty()) return base;
  if (reference.compare(0, 2, "//") == 0) return base.substr(0, scheme) + reference;
  const std::size_t pathStart = std::min(base.find_first_of("/?#", scheme + 2), base.size());
  const std::string authority = base.substr(0, pathStart);
  const std::size_t queryStart = std::min(base.find_first_of("?#", pathStart), base.size());
  std::string path = base.substr(pathStart, queryStart - pathStart);
  if (path.empty()) path = "/";
  if (reference[0] == '#') return base.substr(0, std::min(base.find('#'), base.size())) + reference;
  if (reference[0] == '?') return authority + path + reference;
  const std::size_t refEnd = std::min(reference.find_first_of("?#"), reference.size());
  const std::string refPath = reference.substr(0, refEnd);
  const std::string merged = refPath[0] == '/' ? refPath : path.substr(0, path.rfind('/') + 1) + refPath;
  return authority + RemoveDotSegments(merged) + reference.substr(refEnd);
}

}  // namespace text
