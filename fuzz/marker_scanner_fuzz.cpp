// MarkerScanner, ReplaceBetween and ReplaceAllNoCase: the first bytes choose the markers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/core/marker_scanner.h"
#include "text/core/upper_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const bool ignoreCase = data[0] & 1;
  const std::size_t startLength = data[1] % 6;
  const std::size_t endLength = data[2] % 6;
  std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  if (rest.size() < startLength + endLength) return 0;
  const std::string start = rest.substr(0, startLength);
  const std::string end = rest.substr(startLength, endLength);
  const std::string text = rest.substr(startLength + endLength);

  if (text::UpperCase1252(text).size() != text.size()) std::abort();
  text::MarkerScanner scanner;
  std::string item;
  std::size_t found = 0;
  for (bool more = scanner.First(text, start, end, item, ignoreCase); more; more = scanner.Next(item)) {
    // A result is cut from the text right after a start marker.
    const std::size_t at = scanner.Position() - end.size() - item.size();
    if (item.empty() || text.compare(at, item.size(), item) != 0) std::abort();
    if (++found > text.size()) std::abort();
  }

  std::string replaced = text;
  text::ReplaceBetween(replaced, start, end, start, true, ignoreCase);
  text::ReplaceBetween(replaced, start, end, "", data[0] & 2, ignoreCase);
  // Inserted text is not searched again: at most one replacement per length of `start`.
  const std::string swapped = text::ReplaceAllNoCase(text, start, end + end, true);
  if (!start.empty() && swapped.size() > text.size() + text.size() / start.size() * 2 * end.size()) std::abort();
  return 0;
}
