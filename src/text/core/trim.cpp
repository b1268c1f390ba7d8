/*
 * Trims by narrowing a view; nothing is copied, so the result is valid only while the caller's
 * bytes are.
 */
#include "text/core/trim.h"

namespace text {

std::string_view TrimView(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace text
