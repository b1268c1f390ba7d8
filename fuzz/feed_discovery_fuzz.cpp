// The feed discovery scanner on arbitrary pages from one of a few addresses: no crash, a bounded
// list of distinct web addresses with titles free of controls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "text/core/web_address.h"
#include "ticker/core/feed_discovery.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kContentTypes[] = {"", "text/html; charset=ISO-8859-1", "text/html;charset=utf-16",
                                              "text/html; charset=\"windows-1251\""};
  static const char* const kAddresses[] = {"", "http://s.example/blog/", "https://s.example", "javascript:x"};
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view page(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto links = ticker::FindFeedLinks(page, kContentTypes[choice & 3], kAddresses[(choice >> 2) & 3]);
  Require(links.size() <= ticker::kMaxFeedLinks);
  std::set<std::string> seen;
  for (const ticker::FeedLink& link : links) {
    Require(text::IsWebAddress(link.address));
    Require(seen.insert(link.address).second);
    for (unsigned char c : link.address) Require(c > 0x20 && c < 0x7F);
    for (unsigned char c : link.title) Require(c >= 0x20 && c != 0x7F);
  }
  return 0;
}
