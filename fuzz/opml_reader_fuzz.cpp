// The OPML reader and the import plan on arbitrary bytes: no crash, only web addresses read,
// every planned source with a name that is a safe file name, each address once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "text/core/web_address.h"
#include "ticker/core/file_names.h"
#include "ticker/core/opml.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const ticker::OpmlDocument document = ticker::ReadOpml(content);
  Require(document.skipped >= 0);
  for (const ticker::OpmlFeed& feed : document.feeds) {
    Require(text::IsWebAddress(feed.address));
    for (unsigned char c : feed.title) Require(c >= 0x20 && c != 0x7F);
  }
  const std::vector<ticker::OwnSource> existing = {{"News-1", "http://a.example/", true}};
  const ticker::OpmlImport import = ticker::PlanOpmlImport(document, existing);
  Require(import.added.size() + static_cast<std::size_t>(import.skipped) ==
          document.feeds.size() + static_cast<std::size_t>(document.skipped));
  std::set<std::string> names{"news-1"};
  std::set<std::string> addresses{ticker::ComparableAddress("http://a.example/")};
  for (const ticker::OwnSource& source : import.added) {
    Require(ticker::IsSafeFileName(source.name) && ticker::IsSafeFileName(source.name + ".txt"));
    std::string lower = source.name;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    Require(names.insert(lower).second);
    Require(addresses.insert(ticker::ComparableAddress(source.address)).second);
  }
  // What is written reads back as the same feeds.
  const ticker::OpmlDocument back = ticker::ReadOpml(ticker::WriteOpml(import.added, "t", 0));
  Require(back.feeds.size() == import.added.size());
  return 0;
}
