#include "ticker/core/extract_items.h"

#include <ctime>
#include <utility>

#include "text/core/entities.h"
#include "text/core/marker_scanner.h"
#include "text/core/text_fields.h"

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

}  // namespace

void ExtractItems(const std::string& content, const IniSection& section, const NewsItemList& known,
                  NewsItemList& items, int& newCount, std::int32_t now) {
  const std::string itemStart = Marker(section, "item_start", "<item>");
  const std::string itemEnd = Marker(section, "item_end", "</item>");
  const std::string newsStart = Marker(section, "news_start", "<title>");
  const std::string newsEnd = Marker(section, "news_end", "</title>");
  const std::string linkStart = Marker(section, "news_link_start", "<link>");
  const std::string linkEnd = Marker(section, "news_link_end", "</link>");
  auto quelle = section.find("quelle");
  const std::string source = quelle == section.end() ? std::string() : quelle->second;

  std::int32_t index = 0;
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
    headline = text::DecodeEntities(headline);
    if (headline.size() < 4) headline = source;
    text::RepairUmlauts(headline);
    headline = text::CollapseWhitespace(headline);

    // A headline met twice (in this feed or an earlier one) is listed, and counted as new, once.
    if (items.Contains(headline)) continue;
    NewsItem item;
    const NewsItem* seen = known.Find(headline);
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
}

void ExtractItems(const std::string& content, const IniSection& section, const NewsItemList& known,
                  NewsItemList& items, int& newCount) {
  ExtractItems(content, section, known, items, newCount, static_cast<std::int32_t>(std::time(nullptr)));
}

}  // namespace ticker
