// One headline of the ticker and the list of headlines keyed by their titles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ticker {

struct NewsItem {
  std::int32_t width = 0;   // pixel size of the title in the ticker font, set by the strip
  std::int32_t height = 0;
  std::string link;         // may be empty
  std::string title;        // also the item's key in a NewsItemList
  std::string source;       // name of the news source it came from
  std::int32_t firstSeen = 0;  // seconds since 1970 (UTC) when this headline was first found
  std::int32_t index = 0;      // position within its source, from 1, in feed order
  bool visited = false;        // the user clicked it in a ticker strip
  std::int32_t offset = 0;     // horizontal position in the ticker strip
};

// Items in the order they were appended; a title (compared byte for byte) occurs at most once.
// Callers may change any field of a stored item except its title, which is the lookup key.
class NewsItemList {
 public:
  using const_iterator = std::vector<NewsItem>::const_iterator;
  using iterator = std::vector<NewsItem>::iterator;

  // Appends the item unless its title is already listed; returns whether it was appended.
  bool Append(NewsItem item);
  bool Contains(const std::string& title) const { return byTitle_.count(title) != 0; }
  const NewsItem* Find(const std::string& title) const;
  NewsItem* Find(const std::string& title);
  void Clear();

  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const NewsItem& operator[](std::size_t i) const { return items_[i]; }
  NewsItem& operator[](std::size_t i) { return items_[i]; }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }

 private:
  std::vector<NewsItem> items_;
  std::unordered_map<std::string, std::size_t> byTitle_;
};

}  // namespace ticker
