/*
 * Keeps headlines in a vector and finds them by title through a hash table of positions. items_
 * and hashes_ run in parallel and slots_ holds indexes into both, so a change of order has to end
 * in Rebuild. Append looks the title up with Slot, grows the table if needed, stores the item and
 * then enters it with Place.
 */
#include "ticker/core/news_item.h"

#include <functional>
#include <utility>

namespace ticker {

std::size_t NewsItemList::Hash(std::string_view title) { return std::hash<std::string_view>()(title); }

std::uint32_t NewsItemList::Slot(std::string_view title, std::size_t hash) const {
  if (slots_.empty()) return kFree;
  const std::size_t mask = slots_.size() - 1;
  // Linear probing, wrapped at the end by the mask. It terminates because at least half of the
  // slots are free; titles with equal hashes are told apart by comparing the text.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const std::uint32_t position = slots_[i];
    if (position == kFree) return kFree;
    if (hashes_[position] == hash && items_[position].title == title) return static_cast<std::uint32_t>(i);
  }
}

void NewsItemList::Place(std::uint32_t position) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hashes_[position] & mask;
  while (slots_[i] != kFree) i = (i + 1) & mask;
  slots_[i] = position;
}

void NewsItemList::Rebuild(std::size_t slotCount) {
  slots_.assign(slotCount, kFree);
  for (std::size_t i = 0; i < items_.size(); ++i) Place(static_cast<std::uint32_t>(i));
}

void NewsItemList::Reserve(std::size_t count) {
  items_.reserve(count);
  hashes_.reserve(count);
  std::size_t slotCount = 16;
  while (slotCount < count * 2) slotCount *= 2;
  if (slotCount > slots_.size()) Rebuild(slotCount);
}

bool NewsItemList::Append(NewsItem item) {
  const std::size_t hash = Hash(item.title);
  if (Slot(item.title, hash) != kFree) return false;
  // With 8 items in 16 slots the ninth gives 18 > 16, so Reserve(16) doubles the table to 32.
  if ((items_.size() + 1) * 2 > slots_.size()) Reserve(items_.size() < 8 ? 8 : items_.size() * 2);
  items_.push_back(std::move(item));
  hashes_.push_back(hash);
  // Place reads hashes_[position], so the hash has to be stored first.
  Place(static_cast<std::uint32_t>(items_.size() - 1));
  return true;
}

const NewsItem* NewsItemList::Find(std::string_view title) const {
  const std::uint32_t slot = Slot(title, Hash(title));
  return slot == kFree ? nullptr : &items_[slots_[slot]];
}

NewsItem* NewsItemList::Find(std::string_view title) {
  const std::uint32_t slot = Slot(title, Hash(title));
  return slot == kFree ? nullptr : &items_[slots_[slot]];
}

void NewsItemList::Clear() {
  items_.clear();
  hashes_.clear();
  slots_.clear();
}

void NewsItemList::Reorder(const std::vector<std::size_t>& positions) {
  std::vector<NewsItem> items;
  std::vector<std::size_t> hashes;
  items.reserve(items_.size());
  hashes.reserve(items_.size());
  for (std::size_t position : positions) {
    items.push_back(std::move(items_[position]));
    hashes.push_back(hashes_[position]);
  }
  items_ = std::move(items);
  hashes_ = std::move(hashes);
  // The slots still hold the old positions and would lead Find to other items.
  Rebuild(slots_.size());
}

}  // namespace ticker
