// Any feed text with any markers (or none: then the feed reader) must extract without a crash, and the list must stay sound:
// one entry per headline, indices 1, 2, ... in feed order, new headlines counted once.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/core/charset.h"
#include "ticker/core/extract_items.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ticker::IniSection section;
  // Empty markers mostly, so that the defaults are fuzzed as often as odd markers.
  for (const char* key : {"item_start", "item_end", "news_start", "news_end", "news_link_start", "news_link_end"}) {
    std::string marker = input.ConsumeRandomLengthString(16);
    if (!marker.empty()) section[key] = marker;
  }
  section["quelle"] = input.ConsumeRandomLengthString(8);
  ticker::NewsItemList known;
  ticker::NewsItem old;
  old.title = input.ConsumeRandomLengthString(16);
  old.firstSeen = 1;
  known.Append(old);
  const std::string content = input.ConsumeRemainingBytesAsString();

  ticker::NewsItemList items;
  ticker::NewsItem earlier;  // a headline of an earlier source
  earlier.title = "<earlier>";
  earlier.index = 1;
  items.Append(earlier);
  int newCount = 0;
  ticker::ExtractItems(content, section, known, items, newCount, 2);

  // Items hold UTF-8: the source name (a 1252 setting) converted, each 1252 byte at most 3 bytes.
  const std::string source = text::Utf8From1252(section["quelle"]);
  int fresh = 0;
  for (std::size_t i = 1; i < items.Size(); ++i) {
    const ticker::NewsItem& item = items[i];
    Require(item.index == static_cast<std::int32_t>(i));
    Require(item.source == source);
    // Links are stored cleaned: nothing in them can end an address or start another argument.
    for (char c : item.link) {
      const unsigned char u = static_cast<unsigned char>(c);
      Require(u > ' ' && u < 0x7F && c != '"' && c != '\\');
    }
    if (ticker::HasOwnMarkers(section)) {
      Require(item.title.find('"') == std::string::npos);
      Require(item.title.size() < 3 * content.size() + source.size() + 1);
    } else {
      // A byte read as 1252 gives up to three bytes of UTF-8.
      Require(item.title.size() <= 3 * content.size() + source.size());
    }
    // Known as it is, or (beyond 1252) in the best-fit form an earlier version stored.
    const bool seen = known.Contains(item.title) ||
                      (!text::FitsIn1252(item.title) &&
                       known.Contains(text::Utf8From1252(text::BestFit1252FromUtf8(item.title))));
    if (seen) {
      Require(item.firstSeen == 1);
    } else {
      Require(item.firstSeen == 2);
      ++fresh;
    }
  }
  Require(newCount == fresh);
  return 0;
}
