/*
 * Finds text between marker strings by plain substring search, without regard to nesting. First
 * stores the prepared text and markers, and Next moves position_ through them, so First has to
 * come before Next. ReplaceBetween and ReplaceAllNoCase edit text directly and share no state with
 * the scanner. Where case is ignored, the search runs on upper-cased copies; UpperCase1252 keeps
 * the length, so an offset found in the copy also fits the original.
 */
#include "text/core/marker_scanner.h"

#include <algorithm>

#include "text/core/upper_case.h"

namespace text {

bool MarkerScanner::First(const std::string& text, const std::string& startMarker, const std::string& endMarker,
                          std::string& out, bool ignoreCase) {
  // `out` must not be the same string as `text`, because clearing it here would empty the text to
  // be scanned.
  out.clear();
  position_ = 0;
  lastStart_ = 0;
  source_ = &text;
  if (text.empty() || startMarker.empty() || endMarker.empty()) {
    // A later Next must not go on with an earlier scan.
    work_.clear();
    startMarker_.clear();
    endMarker_.clear();
    return false;
  }
  work_ = ignoreCase ? UpperCase1252(text) : text;
  startMarker_ = ignoreCase ? UpperCase1252(startMarker) : startMarker;
  endMarker_ = ignoreCase ? UpperCase1252(endMarker) : endMarker;
  return Next(out);
}

bool MarkerScanner::Next(std::string& out) {
  out.clear();
  lastStart_ = position_;
  if (startMarker_.empty() || endMarker_.empty() || source_ == nullptr) return false;
  if (work_.size() <= startMarker_.size() + endMarker_.size()) return false;
  const std::size_t start = work_.find(startMarker_, position_);
  if (start == std::string::npos) {
    position_ = work_.size();
    return false;
  }
  const std::size_t content = start + startMarker_.size();
  const std::size_t end = work_.find(endMarker_, content);
  // Without an end marker the scan is over; nothing before it is searched again.
  position_ = end == std::string::npos ? work_.size() : end + endMarker_.size();
  // With markers "<b>" and "</b>", "<b>Hi</b><b>Yo</b>" has content 3 and end 5, so "Hi" is
  // returned and position_ becomes 9, where the second pair starts.
  if (end == std::string::npos || end == content) return false;
  if (content >= source_->size()) return false;
  out = source_->substr(content, end - content);
  return true;
}

void ReplaceBetween(std::string& text, const std::string& startMarker, const std::string& endMarker,
                    const std::string& replacement, bool all, bool ignoreCase) {
  if (startMarker.empty() || endMarker.empty()) return;
  const std::string start = ignoreCase ? UpperCase1252(startMarker) : startMarker;
  const std::string end = ignoreCase ? UpperCase1252(endMarker) : endMarker;
  std::size_t position = 0;
  for (;;) {
    // The copy is made anew in each round because the replacement may have shifted every offset
    // behind it.
    const std::string work = ignoreCase ? UpperCase1252(text) : text;
    if (work.size() <= start.size() + end.size()) return;
    const std::size_t found = work.find(start, position);
    if (found == std::string::npos) return;
    const std::size_t content = found + start.size();
    const std::size_t close = work.find(end, content);
    if (close == std::string::npos) return;
    text.replace(content, close - content, replacement);
    if (!all) return;
    // At least one character on, and past the replacement so that it cannot feed itself.
    position = content + std::max<std::size_t>(1, replacement.size());
  }
}

std::string ReplaceAllNoCase(const std::string& text, const std::string& oldText, const std::string& newText,
                             bool all) {
  if (oldText.empty()) return text;
  std::string result = text;
  const std::string needle = UpperCase1252(oldText);
  std::string work = UpperCase1252(result);
  std::size_t position = 0;
  for (;;) {
    const std::size_t hit = work.find(needle, position);
    if (hit == std::string::npos) break;
    result.replace(hit, oldText.size(), newText);
    if (!all) break;
    // Both offsets refer to the changed text: replacing "a" by "aa" in "aXa" gives "aaXa", and the
    // search goes on at 2.
    work = UpperCase1252(result);
    position = hit + newText.size();
  }
  return result;
}

}  // namespace text
