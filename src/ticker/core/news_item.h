// One headline of the ticker and the list of headlines keyed by their titles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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
  bool Contains(std::string_view title) const { return Slot(title, Hash(title)) != kFree; }
  const NewsItem* Find(std::string_view title) const;
  NewsItem* Find(std::string_view title);
  void Clear();
  // Room for `count` items without growing.
  void Reserve(std::size_t count);
  // The items in the order of `positions`, a permutation of 0 ... Size() - 1.
  void Reorder(const std::vector<std::size_t>& positions);
  // Drops the items `drop` answers true for; the others keep their order.
  template <typename Predicate>
  void RemoveIf(Predicate drop);

  std::size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const NewsItem& operator[](std::size_t i) const { return items_[i]; }
  NewsItem& operator[](std::size_t i) { return items_[i]; }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }

 private:
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
  static std::size_t Hash(std::string_view title);
  // The table slot holding `title`, or kFree when it is not listed.
  std::uint32_t Slot(std::string_view title, std::size_t hash) const;
  void Rebuild(std::size_t slotCount);
  void Place(std::uint32_t position);

  std::vector<NewsItem> items_;
  // Each item's title hash, so that reordering and growing never hash a title again.
  std::vector<std::size_t> hashes_;
  // Open addressing over positions in items_; a power of two, at most half full.
  std::vector<std::uint32_t> slots_;
};

template <typename Predicate>
void NewsItemList::RemoveIf(Predicate drop) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (drop(static_cast<const NewsItem&>(items_[i]))) continue;
    if (kept != i) {
      items_[kept] = std::move(items_[i]);
      hashes_[kept] = hashes_[i];
    }
    ++kept;
  }
  if (kept == items_.size()) return;
  items_.resize(kept);
  hashes_.resize(kept);
  Rebuild(slots_.size());
}

}  // namespace ticker
