// Cutting the news items of one downloaded feed or page out of its text by marker strings.
#pragma once
#include <cstdint>
#include <string>

#include "ticker/core/news_item.h"
#include "ticker/core/ticker_ini.h"

namespace ticker {

// Appends the headlines of `content` to `items`. `section` is the source's ticker INI section:
// its markers "item_start"/"item_end" (default "<item>", "</item>", letter case ignored),
// "news_start"/"news_end" ("<title>", "</title>") and "news_link_start"/"news_link_end"
// ("<link>", "</link>", both case-sensitive), and "quelle", the source name. A headline found in
// `known` keeps its firstSeen; any other gets `now` and counts in `newCount` once it is listed.
// Headlines already in `items` are skipped. Linear in the size of `content`.
void ExtractItems(const std::string& content, const IniSection& section, const NewsItemList& known,
                  NewsItemList& items, int& newCount, std::int32_t now);

// The same with the current time.
void ExtractItems(const std::string& content, const IniSection& section, const NewsItemList& known,
                  NewsItemList& items, int& newCount);

}  // namespace ticker
