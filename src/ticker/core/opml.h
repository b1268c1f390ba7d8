// OPML, the list of feeds that feed readers exchange: reading one into the own sources, and
// writing the own sources as one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/core/loader_host.h"

namespace ticker {

struct OpmlFeed {
  std::string title;    // Windows-1252, blanks collapsed; may be empty
  std::string address;  // http or https
};

struct OpmlDocument {
  bool isOpml = false;  // an <opml> element was there
  std::vector<OpmlFeed> feeds;  // every outline with a web xmlUrl, folders flattened, in order
  int skipped = 0;              // outlines whose xmlUrl is no http or https address
};

// Reads OPML 1.0 or 2.0: every "outline" element with an "xmlUrl", at any depth; its title
// from "title", else "text". The charset comes from the byte-order mark or the XML declaration,
// else UTF-8. Broken XML gives what can be read. Linear in the size of `content`.
OpmlDocument ReadOpml(std::string_view content);

// The feeds of `document` that become own sources: each with a name of its own (its title made
// a safe file name, else "News-%d"), leaving out addresses that `existing` or an earlier feed
// of the file already has (letter case of scheme and host aside).
struct OpmlImport {
  std::vector<OwnSource> added;
  int skipped = 0;  // duplicates and the document's non-web addresses
};
OpmlImport PlanOpmlImport(const OpmlDocument& document, const std::vector<OwnSource>& existing);

// "%d Quellen übernommen, %d übersprungen".
std::string ImportSummary(const OpmlImport& import);

// `sources` (the web addresses among them) as an OPML 2.0 document in UTF-8, `now` (seconds
// since 1970, UTC) as its creation date.
std::string WriteOpml(const std::vector<OwnSource>& sources, const std::string& title, std::int64_t now);

// The address as compared for duplicates: scheme and host in lower case, a lone "/" after the
// host dropped.
std::string ComparableAddress(const std::string& address);

}  // namespace ticker
