// JSON Feed 1.0 and 1.1 (https://jsonfeed.org/version/1.1): the items' titles and addresses, for
// the feed reader beside RSS and Atom.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ticker/core/feed_reader.h"

namespace ticker {

// True when `content` (after a UTF-8 byte-order mark and blanks) starts a JSON object: the feed
// reader then hands it here instead of to its XML reading.
bool LooksLikeJson(std::string_view content);

// The items of a JSON Feed in feed order: "title" (Windows-1252, blanks collapsed) and "url",
// else "external_url", resolved against `feedUrl`. Items without a title are left out. Broken
// or cut JSON gives the items read before the break; nesting deeper than a feed needs is not
// followed. Linear in the size of `content`.
std::vector<FeedEntry> ReadJsonFeed(std::string_view content, const std::string& feedUrl);

}  // namespace ticker
