// The known-news file "Temp\News.fcel": when each headline was first seen.
// One line per item: firstSeen "%d", tab, title, tab, link, tab, source, tab, CR LF.
// Written as UTF-8 after a byte-order mark; a file without the mark was written by an earlier
// version in Windows-1252 and is read as that.
#pragma once
#include <string>
#include <string_view>

#include "ticker/core/news_item.h"

namespace ticker {

// Reads the lines of a known-news text in linear time. Lines are split at LF with every CR
// dropped; a last line without LF is ignored, and so is a line whose first field has 4 or fewer
// characters. Fields come out as UTF-8. Titles are read with their blanks collapsed (text::CollapseWhitespace), the form
// ExtractItems gives them. A title listed twice keeps its first line.
NewsItemList ParseKnownNews(std::string_view text);
// The same with only title and firstSeen set: all a news build looks up.
NewsItemList ParseKnownTitles(std::string_view text);

// The text SaveKnownNews writes: the mark, then the lines of the UTF-8 items. Titles are written with their blanks collapsed; a tab, CR or LF
// inside another field is written as a blank, so that no field can shift or split the line.
std::string FormatKnownNews(const NewsItemList& items);

// A missing, empty or unreadable file gives an empty list.
NewsItemList LoadKnownNews(const std::string& path);
NewsItemList LoadKnownTitles(const std::string& path);

// Makes the file hold FormatKnownNews(items) (binary); a file that already does is left untouched.
// False when it could not be written completely.
bool SaveKnownNews(const std::string& path, const NewsItemList& items);

}  // namespace ticker
