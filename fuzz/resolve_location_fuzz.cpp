// ResolveLocation and SplitHttpUrl on arbitrary redirect targets: a base and a Location value
// separated by the first line feed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/core/http_url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\n');
  const std::string base = text.substr(0, cut);
  const std::string location = cut == std::string::npos ? "" : text.substr(cut + 1);
  const std::string target = net::ResolveLocation(base, location);
  if (location.empty() != target.empty()) std::abort();
  const net::HttpUrl parts = net::SplitHttpUrl(target);
  // A path read against the base never climbs above its root.
  const std::size_t colon = location.find(':');
  const bool relative = location[0] != '/' && location[0] != '#' && location[0] != '?' &&
                        (colon == std::string::npos || colon > location.find_first_of("/?#"));
  if (relative && parts.path.find("/../") == 0) std::abort();
  for (char c : parts.path)
    if (static_cast<unsigned char>(c) <= ' ') std::abort();
  return 0;
}
