#include "ticker/core/extract_items.h"

#include <ctime>
#include <utility>

#include "text/core/charset.h"
#include "text/core/entities.h"
#include "text/core/marker_scanner.h"
#include "text/core/text_fields.h"
#include "text/core/web_address.h"
#include "ticker/core/feed_reader.h"

namespace ticker {
namespace {

// A missing or empty marker takes its default.
std::string Marker(const IniSection& section, const char* key, const char* fallback) {
  auto it = section.find(key);
  return it == section.end() || it->second.empty() ? std::string(fallback) : it->second;
}

// The first text between the two markers, letter case significant; false when there is none.
bool FirstBetween(const std::string& text, const std::string& start, const std::string& end, std::string& out) {
  text::MarkerScanner scanner;
  return scanner.First(text, start, end, out, false);
}

constexpr const char* kMarkerKeys[] = {"item_start", "item_end", "news_start", "news_end", "news_link_start",
                                      "news_link_end"};

// The known line of `headline`: the same text, else (for a headline with characters beyond
// Windows-1252) the best-fit form in which a version reading feeds as 1252 stored it.
const NewsItem* FindKnown(const NewsItemList& known, const std::string& headline) {
  const NewsItem* seen = known.Find(headline);
  if (seen != nullptr) return seen;
  if (text::FitsIn1252(headline)) return nullptr;  // stored then as it is now
  const std::string older = text::Utf8From1252(text::BestFit1252FromUtf8(headline));
  return older == headline ? nullptr : known.Find(older);
}

// Lists one headline: skipped when already listed, new unless `known` holds it.
void AddItem(std::string headline, std::string link, const std::string& source, const NewsItemList& known,
             NewsItemList& items, int& newCount, std::int32_t now, std::int32_t& index) {
  text::CollapseWhitespaceInPlace(headline);
  // A headline met twice (in this feed or an earlier one) is listed, and counted as new, once.
  if (items.Contains(headline)) return;
  NewsItem item;
  const NewsItem* seen = FindKnown(known, headline);
  if (seen != nullptr) {
    item.firstSeen = seen->firstSeen;
  } else {
    item.firstSeen = now;
    ++newCount;
  }
  item.index = ++index;
  item.title = std::move(headline);
  item.link = std::move(link);
  item.source = source;
  items.Append(std::move(item));
}

std::string Value(const IniSection& section, const char* key) {
  auto it = section.find(key);
  return it == section.end() ? std::string() : it->second;
}

}  // namespace

bool HasOwnMarkers(const IniSection& section) {
  for (const char* key : kMarkerKeys) {
    auto it = section.find(key);
    if (it != section.end() && !it->second.empty()) return true;
  }
  return false;
}

void ExtractItems(const std::string& content, const IniSection& section, const NewsItemList& known,
                  NewsItemList& items, int& newCount, std::int32_t now) {
  const std::string itemStart = Marker(section, "item_start", "<item>");
  const std::string itemEnd = Marker(section, "item_end", "</item>");
  const std::string newsStart = Marker(section, "news_start", "<title>");
  const std::string newsEnd = Marker(section, "news_end", "</title>");
  const std::string linkStart = Marker(section, "news_link_start", "<link>");
  const std::string linkEnd = Marker(section, "news_link_end", "</link>");
  // Items hold UTF-8 throughout; the source name is a setting in Windows-1252.
  const std::string source = text::Utf8From1252(Value(section, "quelle"));
  std::int32_t index = 0;
  if (!HasOwnMarkers(section)) {
    for (FeedEntry& entry : ReadFeed(content, Value(section, kContentTypeKey), Value(section, "url"))) {
      // As for marker sections: a headline too short to say anything names its source.
      if (text::CountCharacters(entry.title) < 4) entry.title = source;
      AddItem(std::move(entry.title), std::move(entry.link), source, known, items, newCount, now, index);
    }
    return;
  }

  text::MarkerScanner scanner;
  std::string match;
  for (bool found = scanner.First(content, itemStart, itemEnd, match, true); found; found = scanner.Next(match)) {
    if (match.size() <= 10) continue;
    std::string headline;
    if (!FirstBetween(match, newsStart, newsEnd, headline)) continue;
    std::string link;
    FirstBetween(match, linkStart, linkEnd, link);

    text::StripCdata(headline);
    text::StripCdata(link);
    link = text::CleanLink(link);
    headline = text::DecodeEntities(headline);
    // Marker text is Windows-1252, as a webmaster's ticker has always been read; the source
    // name standing in for a short headline is repaired like one.
    if (headline.size() < 4) headline = Value(section, "quelle");
    text::RepairUmlauts(headline);
    headline = text::Utf8From1252(headline);
    AddItem(std::move(headline), std::move(link), source, known, items, newCount, now, index);
  }
}

void ExtractItems(const std::string& content, const IniSection& section, const NewsItemList& known,
                  NewsItemList& items, int& newCount) {
  ExtractItems(content, section, known, items, newCount, static_cast<std::int32_t>(std::time(nullptr)));
}

}  // namespace ticker
