// Finding a site's feeds from its web page, as feed readers do: the page's
// <link rel="alternate"> elements whose type is a feed format.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ticker {

enum class FeedKind { kRss, kAtom, kJson };

struct FeedLink {
  std::string address;  // absolute, http or https
  std::string title;    // Windows-1252, blanks collapsed; empty when the page gives none
  FeedKind kind = FeedKind::kRss;
};

// Most links taken from one page: a list for a person to choose from.
constexpr std::size_t kMaxFeedLinks = 32;

// The feeds `page` names, in page order, each address once. Links are resolved against the
// page's <base href> or `pageUrl`; only http and https addresses are kept (a "javascript:" or
// "data:" one is not). Types: RSS ("application/rss+xml", "application/rdf+xml"), Atom
// ("application/atom+xml") and JSON Feed ("application/feed+json"). Links in comments,
// scripts and styles do not count. The charset comes from a byte-order mark, a <meta> charset
// before the link, `contentType`, else UTF-8. Linear in the size of `page`.
std::vector<FeedLink> FindFeedLinks(std::string_view page, std::string_view contentType, const std::string& pageUrl);

}  // namespace ticker

namespace ticker {

// What the answer to an address the user gave to add as a source is: a feed itself (its reader
// finds items in it), or a page with the feeds listed in `links` (none: neither).
struct AddressProbe {
  bool isFeed = false;
  std::vector<FeedLink> links;
};
AddressProbe ProbeAddress(std::string_view body, std::string_view contentType, const std::string& url);

}  // namespace ticker
