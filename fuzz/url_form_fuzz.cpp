// UrlFormDecode and ParseQuery on arbitrary query text, and the encode/decode round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/core/url_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text::UrlFormDecode(text).size() > text.size()) std::abort();
  text::QueryPairs pairs;
  const int added = text::ParseQuery(text, size > 0 && (data[0] & 1), pairs);
  if (added < 0 || static_cast<std::size_t>(added) != pairs.size()) std::abort();
  // "+" stays "+" when encoded, so only texts without it come back unchanged.
  if (text.find('+') == std::string::npos && text::UrlFormDecode(text::UrlFormEncode(text)) != text) std::abort();
  return 0;
}
