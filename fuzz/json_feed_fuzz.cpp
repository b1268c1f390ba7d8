// The JSON Feed reader on arbitrary bytes from one of a few addresses: no crash, and every entry
// sound (a title without line breaks or controls, a link of printable ASCII).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ticker/core/json_feed.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kAddresses[] = {"", "https://b.example/feed.json", "http://b.example", "tag:x"};
  if (size == 0) return 0;
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (const ticker::FeedEntry& entry : ticker::ReadJsonFeed(content, kAddresses[data[0] & 3])) {
    Require(!entry.title.empty());
    Require(entry.title.front() != ' ' && entry.title.back() != ' ');
    Require(entry.title.size() <= 4 * 16384 + 4);
    for (unsigned char c : entry.title) Require(c >= 0x20 && c != 0x7F);
    for (unsigned char c : entry.link) Require(c > 0x20 && c < 0x7F);
  }
  return 0;
}
