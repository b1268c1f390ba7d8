// A tolerant reader for news feeds: RSS 0.90-0.94, 1.0 (RDF, with namespaced or prefixed
// items) and 2.0, Atom 0.3 and 1.0, in UTF-8, UTF-16, Windows-1252/ISO-8859-1 or one of the
// other eight-bit code pages of text::Charset; and JSON Feed 1.0 and 1.1 (ticker/core/json_feed.h).
// Broken feeds (unclosed tags, stray "&", bad bytes, a cut-off end) give what can be read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ticker {

struct FeedEntry {
  std::string title;  // UTF-8, references decoded, markup stripped, blanks collapsed
  std::string link;   // absolute where the feed allows, characters beyond ASCII percent-encoded
};

// The items of `content` in feed order. The charset comes from the byte-order mark, else the
// XML declaration, else `contentType` (the HTTP Content-Type the copy was served with; may be
// empty), else UTF-8. Element names compare without regard to letter case. Titles are `title`,
// or `dc:title` when an item has none (Atom "html" and "xhtml" titles lose their tags and the
// text of their scripts and styles; Atom 0.3 "base64" titles are decoded); links are the first
// `link` with a web address (Atom: with rel "alternate" or none), else a `guid` that is a
// permalink, else an Atom `id` that is a web address, else the first other link, resolved
// against `xml:base` and `feedUrl`. Items without a title are left out. Content that starts a
// JSON object is read as a JSON Feed. Linear in the size of `content`; a field's text is cut
// to 16 KB before it is decoded.
std::vector<FeedEntry> ReadFeed(std::string_view content, std::string_view contentType, const std::string& feedUrl);

}  // namespace ticker
