// Cutting the news items of one downloaded feed or page out of its text by marker strings.
#pragma once
#include <cstdint>
#include <string>

#include "ticker/core/news_item.h"
#include "ticker/core/ticker_ini.h"

namespace ticker {

// The key under which the loader passes, in memory, the HTTP Content-Type a source's local copy
// was served with; the feed reader takes the charset from it when the feed names none.
constexpr const char* kContentTypeKey = "content_type";

// True when `section` gives any of the six marker keys a value.
bool HasOwnMarkers(const IniSection& section);

// Appends the headlines of `content` to `items`. `section` is the source's ticker INI section
// with "quelle", the source name. A section with markers of its own is cut by them: items
// between "item_start"/"item_end" (default "<item>", "</item>", letter case ignored), headline
// between "news_start"/"news_end" ("<title>", "</title>"), link between "news_link_start"/
// "news_link_end" ("<link>", "</link>", both case-sensitive). Any other section is read with the
// feed reader (ReadFeed), its "url" as the base of relative links and kContentTypeKey for the
// charset. Headlines and the source name are listed as UTF-8 (marker text is read as
// Windows-1252), with their blanks collapsed. A headline found in `known` (as it is, or in its
// best-fit Windows-1252 form, as earlier versions stored it) keeps its firstSeen; any other gets `now` and counts in `newCount` once it is listed. Headlines
// already in `items` are skipped. Linear in the size of `content`.
void ExtractItems(const std::string& content, const IniSection& section, const NewsItemList& known,
                  NewsItemList& items, int& newCount, std::int32_t now);

// The same with the current time.
void ExtractItems(const std::string& content, const IniSection& section, const NewsItemList& known,
                  NewsItemList& items, int& newCount);

}  // namespace ticker
