#include "net/core/http_url.h"

namespace net {

namespace {

bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (Lower(a[i]) != b[i]) return false;
  return i == a.size() && b[i] == '\0';
}

// Length of a leading "scheme:" (letters, digits, "+", "-", "." after a letter), or 0.
std::size_t SchemeLength(const std::string& text) {
  if (text.empty() || !((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'))) return 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':') return i;
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                         c == '-' || c == '.';
    if (!allowed) return 0;
  }
  return 0;
}

// An absolute path with "." and ".." segments taken out, as a browser does before asking.
std::string RemoveDotSegments(std::string input) {
  std::string output;
  auto dropLastSegment = [&output] {
    const std::size_t cut = output.rfind('/');
    output.erase(cut == std::string::npos ? 0 : cut);
  };
  while (!input.empty()) {
    if (input.compare(0, 3, "/./") == 0) {
      input.erase(0, 2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.compare(0, 4, "/../") == 0) {
      input.erase(0, 3);
      dropLastSegment();
    } else if (input == "/..") {
      input = "/";
      dropLastSegment();
    } else {
      const std::size_t next = input.find('/', 1);
      output += input.substr(0, next);
      input.erase(0, next == std::string::npos ? input.size() : next);
    }
  }
  return output.empty() ? "/" : output;
}

}  // namespace

bool IsHttpsScheme(const std::string& scheme) { return EqualsNoCase(scheme, "https"); }

HttpUrl SplitHttpUrl(const std::string& url) {
  HttpUrl parts;
  std::string rest = url;
  const std::size_t scheme = rest.find("://");
  if (scheme != std::string::npos) {
    parts.scheme = rest.substr(0, scheme);
    rest.erase(0, scheme + 3);
  }
  parts.secure = IsHttpsScheme(parts.scheme);
  if (parts.secure) parts.port = "443";
  else if (!parts.scheme.empty() && !EqualsNoCase(parts.scheme, "http")) parts.valid = false;
  const std::size_t slash = rest.find('/');
  parts.host = rest.substr(0, slash);
  if (slash != std::string::npos) {
    // Spaces as "%20"; other blanks and control bytes escaped too, so that no text of a URL
    // can end the request line or add a line of its own.
    static const char hex[] = "0123456789ABCDEF";
    for (std::size_t i = slash; i < rest.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(rest[i]);
      if (IsBlankOrControl(c)) {
        parts.path += '%';
        parts.path += hex[c >> 4];
        parts.path += hex[c & 15];
      } else {
        parts.path += static_cast<char>(c);
      }
    }
  }
  parts.name = parts.host;
  const std::size_t colon = parts.host.find(':');
  if (colon != std::string::npos) {
    parts.name = parts.host.substr(0, colon);
    const std::string port = parts.host.substr(colon + 1);
    // At most five digits are read, so the number cannot overflow whatever the text holds.
    long value = 0;
    bool digits = !port.empty() && port.size() <= 5;
    for (std::size_t i = 0; digits && i < port.size(); ++i) {
      if (port[i] < '0' || port[i] > '9') digits = false;
      else value = value * 10 + (port[i] - '0');
    }
    if (digits && value >= 1 && value <= 65535) parts.port = std::to_string(value);
    else parts.valid = false;
  }
  for (char c : parts.host)
    if (IsBlankOrControl(static_cast<unsigned char>(c))) parts.valid = false;
  return parts;
}

std::string ResolveLocation(const std::string& base, const std::string& location) {
  if (location.empty()) return "";
  if (SchemeLength(location) > 0) return location;
  // The base taken apart as written: scheme, authority, path, query.
  std::string scheme = "http";
  std::string rest = base;
  const std::size_t marker = rest.find("://");
  if (marker != std::string::npos) {
    scheme = rest.substr(0, marker);
    rest.erase(0, marker + 3);
  }
  if (location.compare(0, 2, "//") == 0) return scheme + ":" + location;
  const std::size_t slash = rest.find('/');
  const std::string authority = rest.substr(0, slash);
  std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  path = path.substr(0, path.find('#'));
  const std::string prefix = scheme + "://" + authority;
  if (location[0] == '#') return prefix + path;
  const std::size_t query = path.find('?');
  const std::string basePath = path.substr(0, query);
  if (location[0] == '?') return prefix + basePath + location;

  // A path, absolute or relative to the base's folder; its query and fragment stay as written.
  std::size_t tail = location.find_first_of("?#");
  std::string target = location.substr(0, tail);
  const std::string suffix = tail == std::string::npos ? "" : location.substr(tail);
  if (target.empty() || target[0] != '/') target = basePath.substr(0, basePath.rfind('/') + 1) + target;
  return prefix + RemoveDotSegments(target) + suffix;
}

}  // namespace net
