// The news overview page: every headline of a build, newest first, with source, first-seen
// time, link and a search link. Titles, sources and links come from feeds, so they are written
// HTML-escaped, and a link reaches "href" only when it is a web address. The page is UTF-8 and
// says so.
#pragma once
#include <string>

#include "ticker/core/news_item.h"

namespace ticker {

// Name of the page inside "Temp": a prefix, "_News_", the program name and ".htm".
std::string OverviewFileName(const std::string& programName);
// The search picture beside the page.
constexpr const char* kSearchPictureFile = "sucheK.png";

struct OverviewOptions {
  int maxPerSource = 0;
  std::string searchBase;    // the maker's search address, ending with "/"
  std::string programName;
  std::string picture = kSearchPictureFile;  // img source, relative to the page (Windows-1252)
};

// "&", "<", ">" and '"' as character references.
std::string HtmlEscape(const std::string& text);

// `items` newest first: by the text key "%d %06d" of (firstSeen, position), largest first.
// The items are moved out of `items`, which is left to be cleared.
NewsItemList NewestFirst(NewsItemList&& items);

// The whole page for `sorted` (already newest first).
std::string OverviewPage(const NewsItemList& sorted, const OverviewOptions& options);

// `sorted` without the items whose index is above `maxPerSource` (0 keeps all).
NewsItemList LimitPerSource(const NewsItemList& sorted, int maxPerSource);

}  // namespace ticker
