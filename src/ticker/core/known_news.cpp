#include "ticker/core/known_news.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "text/core/text_fields.h"

namespace ticker {
namespace {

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

// Field `index` of a tab-separated line; empty when the line has fewer fields.
std::string_view Field(std::string_view line, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) return {};
    start = tab + 1;
  }
  std::size_t end = line.find('\t', start);
  return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

void AppendField(std::string& out, const std::string& field) {
  for (char c : field) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

NewsItemList ParseKnownNews(std::string_view text) {
  NewsItemList items;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    std::string_view view(line);
    std::string_view first = Field(view, 0);
    if (first.size() > 4) {
      NewsItem item;
      item.firstSeen = ParseDecimal(first);
      item.title = text::CollapseWhitespace(std::string(Field(view, 1)));
      item.link = std::string(Field(view, 2));
      item.source = std::string(Field(view, 3));
      items.Append(std::move(item));
    }
    line.clear();
  }
  return items;
}

std::string FormatKnownNews(const NewsItemList& items) {
  std::string out;
  for (const NewsItem& item : items) {
    out += std::to_string(item.firstSeen);
    out += '\t';
    AppendField(out, text::CollapseWhitespace(item.title));
    out += '\t';
    AppendField(out, item.link);
    out += '\t';
    AppendField(out, item.source);
    out += "\t\r\n";
  }
  return out;
}

NewsItemList LoadKnownNews(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return {};
  std::string text;
  char buffer[16384];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
  if (std::ferror(file.get())) return {};
  return ParseKnownNews(text);
}

bool SaveKnownNews(const std::string& path, const NewsItemList& items) {
  const std::string text = FormatKnownNews(items);
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace ticker
