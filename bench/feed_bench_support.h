// What the feed benchmarks share: a realistic RSS 2.0 feed of a given size, and the same titles
// and links cut out with libxml2's reader and with expat, the yardsticks.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// An RSS 2.0 feed in UTF-8 as news sites write it (CDATA and escaped titles, umlauts, "&amp;" in
// links), `items` items padded through their descriptions to exactly `bytes`.
std::string MakeFeed(std::size_t bytes, int items);

using TitleLinks = std::vector<std::pair<std::string, std::string>>;
TitleLinks WithXmlReader(const std::string& feed);
TitleLinks WithExpat(const std::string& feed);

}  // namespace bench
