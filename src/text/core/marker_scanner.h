// Picking text out of web pages and headers by the marker strings around it, and deleting or
// replacing such text, without a parser.
#pragma once
#include <cstddef>
#include <string>

namespace text {

// Returns, one after the other, the texts between a start and an end marker. With letter case
// ignored the search runs on upper-cased copies, but the results are cut from the caller's text
// and keep their own case. The caller's text is not copied: it must outlive the scan unchanged.
class MarkerScanner {
 public:
  // Starts a scan of `text`; false (and `out` empty) when any argument is empty or nothing matches.
  bool First(const std::string& text, const std::string& startMarker, const std::string& endMarker,
             std::string& out, bool ignoreCase);
  // The next match after the previous one. An empty match ends the scan, even when later ones exist.
  bool Next(std::string& out);

  // Where the next search starts, and where the last one started.
  std::size_t Position() const { return position_; }
  std::size_t LastStart() const { return lastStart_; }

 private:
  std::string work_;
  const std::string* source_ = nullptr;
  std::size_t position_ = 0;
  std::size_t lastStart_ = 0;
  std::string startMarker_;
  std::string endMarker_;
};

// Replaces what lies between `startMarker` and the next `endMarker` (the markers stay) with
// `replacement`, once or, with `all`, for every pair. Searching goes on behind the inserted text,
// so a replacement that contains a marker is never matched again.
void ReplaceBetween(std::string& text, const std::string& startMarker, const std::string& endMarker,
                    const std::string& replacement, bool all, bool ignoreCase);

// `text` with `oldText` (compared without regard to case) replaced by `newText`, the first
// hit or, with `all`, every one. Text inserted is not searched again.
std::string ReplaceAllNoCase(const std::string& text, const std::string& oldText, const std::string& newText,
                             bool all);

}  // namespace text
