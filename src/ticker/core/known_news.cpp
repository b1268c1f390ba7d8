#include "ticker/core/known_news.h"

#include <charconv>
#include <cstdint>

#include "system/core/file_bytes.h"
#include "text/core/charset.h"
#include "text/core/text_fields.h"

namespace ticker {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Like atoi, but without overflow: leading blanks, a sign, then digits; clamped to 32 bits.
std::int32_t ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) {
      value = static_cast<std::int64_t>(INT32_MAX) + 1;  // enough to saturate either sign
    }
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// The first four tab-separated fields of a line; missing ones stay empty.
void SplitFields(std::string_view line, std::string_view (&fields)[4]) {
  std::size_t start = 0;
  for (std::string_view& field : fields) {
    if (start > line.size()) return;
    const std::size_t tab = line.find('\t', start);
    field = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    if (tab == std::string_view::npos) return;
    start = tab + 1;
  }
}

// Appends `field` with every tab, CR and LF as a blank.
void AppendField(std::string& out, std::string_view field) {
  std::size_t plain = 0;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c > '\r' || (c != '\t' && c != '\r' && c != '\n')) continue;
    out.append(field, plain, i - plain);
    out += ' ';
    plain = i + 1;
  }
  out.append(field, plain, std::string_view::npos);
}

// The lines of a known-news text; link and source only when `whole`.
NewsItemList Parse(std::string_view text, bool whole) {
  const bool utf8 = text.substr(0, kUtf8Mark.size()) == kUtf8Mark;
  if (utf8) text.remove_prefix(kUtf8Mark.size());
  NewsItemList items;
  // Lines run some 100 bytes; reserving for that saves growing the list again and again.
  items.Reserve(text.size() / 96 + 1);
  std::string withoutCr;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Lines end with CR LF; a CR anywhere else is rare.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\r') != std::string_view::npos) {
      withoutCr.clear();
      for (char c : line)
        if (c != '\r') withoutCr += c;
      line = withoutCr;
    }
    std::string_view fields[4];
    SplitFields(line, fields);
    if (fields[0].size() <= 4) continue;
    NewsItem item;
    item.firstSeen = ParseDecimal(fields[0]);
    if (utf8)
      item.title.assign(fields[1]);
    else
      item.title = text::Utf8From1252(fields[1]);
    text::CollapseWhitespaceInPlace(item.title);
    if (whole) {
      item.link.assign(fields[2]);
      if (utf8)
        item.source.assign(fields[3]);
      else
        item.source = text::Utf8From1252(fields[3]);
    }
    items.Append(std::move(item));
  }
  return items;
}

}  // namespace

NewsItemList ParseKnownNews(std::string_view text) { return Parse(text, true); }

NewsItemList ParseKnownTitles(std::string_view text) { return Parse(text, false); }

std::string FormatKnownNews(const NewsItemList& items) {
  std::size_t size = 0;
  for (const NewsItem& item : items) size += item.title.size() + item.link.size() + item.source.size() + 16;
  std::string out;
  out.reserve(size + kUtf8Mark.size());
  out += kUtf8Mark;
  for (const NewsItem& item : items) {
    char number[16];
    out.append(number, std::to_chars(number, number + sizeof number, item.firstSeen).ptr - number);
    out += '\t';
    // A collapsed title holds no tab, CR or LF.
    const std::size_t title = out.size();
    out += item.title;
    text::CollapseWhitespaceInPlace(out, title);
    out += '\t';
    AppendField(out, item.link);
    out += '\t';
    AppendField(out, item.source);
    out += "\t\r\n";
  }
  return out;
}

NewsItemList LoadKnownNews(const std::string& path) {
  std::string text;
  if (!sys::ReadFileBytes(path, text)) return {};
  return ParseKnownNews(text);
}

NewsItemList LoadKnownTitles(const std::string& path) {
  std::string text;
  if (!sys::ReadFileBytes(path, text)) return {};
  return ParseKnownTitles(text);
}

bool SaveKnownNews(const std::string& path, const NewsItemList& items) {
  return sys::ReplaceFileBytes(path, FormatKnownNews(items));
}

}  // namespace ticker
