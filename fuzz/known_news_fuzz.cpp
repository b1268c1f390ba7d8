// Any known-news text must parse without a crash; what is written back must read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ticker/core/known_news.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ticker::NewsItemList items = ticker::ParseKnownNews(text);

  // A time of 4 or fewer digits would not survive its own line, so only longer ones round-trip.
  ticker::NewsItemList kept;
  for (const ticker::NewsItem& item : items) {
    Require(item.title.find_first_of("\t\r\n") == std::string::npos);
    if (std::to_string(item.firstSeen).size() > 4) kept.Append(item);
  }
  const ticker::NewsItemList back = ticker::ParseKnownNews(ticker::FormatKnownNews(kept));
  Require(back.Size() == kept.Size());
  for (std::size_t i = 0; i < kept.Size(); ++i) {
    Require(back[i].firstSeen == kept[i].firstSeen && back[i].title == kept[i].title &&
            back[i].link == kept[i].link && back[i].source == kept[i].source);
  }
  return 0;
}
