// Web addresses as the HTTP client takes them apart, and redirect targets resolved against the
// address that was asked for.
#pragma once
#include <string>

namespace net {

// The parts of a URL as the client uses them. `host` is everything before the first "/"
// after the scheme, port included, as the Host line sends it; `name` is what is looked up.
struct HttpUrl {
  std::string scheme;  // as written; empty when the URL has none (taken as "http")
  std::string host;
  std::string name;
  std::string port = "80";  // "443" for https unless the URL names a port
  std::string path;         // spaces and control bytes escaped
  bool secure = false;      // https: TLS to `name`
  bool valid = true;        // false for a bad port, a host name with blanks or control bytes, or a
                            // scheme other than http and https
};
HttpUrl SplitHttpUrl(const std::string& url);

// The address a Location value names, read against `base` (the address that was asked for):
// complete addresses as they are, "//host/x", "/x", "x", "../x", "?q" the way a browser reads
// them. Empty when `location` is empty.
std::string ResolveLocation(const std::string& base, const std::string& location);

// True for "https" in any letter case.
bool IsHttpsScheme(const std::string& scheme);

}  // namespace net
