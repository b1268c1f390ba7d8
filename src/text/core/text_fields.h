// Small conversions the pages and the news loader share: fields of a separated line, byte
// counts for people, and colours as six hex digits.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// The field after `index` separators of `line` (up to the next separator or the end). False and
// `out` empty when the line has fewer separators.
bool GetField(std::string& out, const std::string& line, int index, char separator);

// `text` with every run of blanks, tabs, CR, LF, VT and FF made one blank, and none at either
// end: the one form in which a headline is listed, stored and looked up.
std::string CollapseWhitespace(std::string_view text);
// The same on `text` itself, from position `from` on; the part before `from` stays as it is.
void CollapseWhitespaceInPlace(std::string& text, std::size_t from = 0);

// "%d Byte" up to 1024, then "%.2f KB", "%.2f MB" and "%.2f GB" (powers of 1024).
std::string FormatByteSize(std::int64_t count);

// A colour in the Windows format (red in the low byte) from "RRGGBB" or "RGB" (each digit a
// component of 0-15, not scaled); grey 808080 for any other text; -1 when the text has a "-".
std::int32_t ParseColourText(const std::string& text);

// "-1" for a negative colour, otherwise "%02X%02X%02X" of red, green and blue.
std::string FormatColourText(std::int32_t colour);

}  // namespace text
