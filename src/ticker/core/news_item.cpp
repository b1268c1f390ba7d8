#include "ticker/core/news_item.h"

#include <utility>

namespace ticker {

bool NewsItemList::Append(NewsItem item) {
  auto [it, inserted] = byTitle_.emplace(item.title, items_.size());
  if (!inserted) return false;
  items_.push_back(std::move(item));
  return true;
}

const NewsItem* NewsItemList::Find(const std::string& title) const {
  auto it = byTitle_.find(title);
  return it == byTitle_.end() ? nullptr : &items_[it->second];
}

NewsItem* NewsItemList::Find(const std::string& title) {
  auto it = byTitle_.find(title);
  return it == byTitle_.end() ? nullptr : &items_[it->second];
}

void NewsItemList::Clear() {
  items_.clear();
  byTitle_.clear();
}

}  // namespace ticker
