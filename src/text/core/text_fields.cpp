/*
 * Converts small pieces of text: separated fields, runs of whitespace, byte counts and colours.
 * The functions keep no state between calls. CollapseWhitespace copies its input and leaves the
 * work to the in-place form, while ParseColourText and FormatColourText share one layout with red
 * in the low byte.
 */
#include "text/core/text_fields.h"

#include <cstdio>

namespace text {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool AllHex(const std::string& text) {
  // An empty text passes, so the callers test the length first.
  for (char c : text)
    if (HexDigit(c) < 0) return false;
  return true;
}

// Each component must lie in 0 to 255, or it would spill into its neighbour.
std::int32_t Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// Blank, tab, LF, VT, FF and CR (9 to 13 are the last five).
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string CollapseWhitespace(std::string_view text) {
  std::string out(text);
  CollapseWhitespaceInPlace(out);
  return out;
}

void CollapseWhitespaceInPlace(std::string& text, std::size_t from) {
  // Writing never overtakes reading: each byte written stands for at least one byte read.
  char* const bytes = text.data();
  const std::size_t size = text.size();
  // Skip what is already in its final form: most texts are, and are then left unwritten.
  std::size_t read = from;
  while (read < size) {
    if (!IsBlank(bytes[read])) {
      // A single blank between two other characters is already final, so the step is two. Anything
      // else, such as a tab, a double blank or a blank at either end, stops the skipping.
      ++read;
    } else if (bytes[read] == ' ' && read > from && read + 1 < size && !IsBlank(bytes[read + 1])) {
      read += 2;
    } else {
      break;
    }
  }
  if (read == size) return;
  std::size_t written = read;
  bool pending = false;
  for (; read < size; ++read) {
    const char c = bytes[read];
    if (IsBlank(c)) {
      // A run is only noted here and written before the next visible character. Blanks at the
      // start are dropped because nothing has been written yet, and those at the end because no
      // character follows.
      pending = written != from;
      continue;
    }
    if (pending) bytes[written++] = ' ';
    pending = false;
    bytes[written++] = c;
  }
  text.resize(written);
}

bool GetField(std::string& out, const std::string& line, int index, char separator) {
  std::size_t begin = 0;
  for (int skipped = 0; skipped < index; ++skipped) {
    const std::size_t at = line.find(separator, begin);
    if (at == std::string::npos) {
      out.clear();
      return false;
    }
    begin = at + 1;
  }
  // `begin` may equal the line's length: field 1 of "a;" is empty, yet the result is true.
  const std::size_t end = line.find(separator, begin);
  out = line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  return true;
}

std::string FormatByteSize(std::int64_t count) {
  char text[64];
  // The comparisons are strict, so exactly 1048576 still prints as "1024.00 KB".
  if (count > 1073741824LL)
    std::snprintf(text, sizeof text, "%.2f GB", static_cast<double>(count) / 1073741824.0);
  else if (count > 1048576LL)
    std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(count) / 1048576.0);
  else if (count > 1024LL)
    std::snprintf(text, sizeof text, "%.2f KB", static_cast<double>(count) / 1024.0);
  else
    std::snprintf(text, sizeof text, "%lld Byte", static_cast<long long>(count));
  return text;
}

std::int32_t ParseColourText(const std::string& text) {
  if (text.find('-') != std::string::npos) return -1;
  if (text.size() == 6 && AllHex(text)) {
    return Rgb(HexDigit(text[0]) * 16 + HexDigit(text[1]), HexDigit(text[2]) * 16 + HexDigit(text[3]),
               HexDigit(text[4]) * 16 + HexDigit(text[5]));
  }
  // "F80" gives red 15, green 8 and blue 0, which is 0x00080F.
  if (text.size() == 3 && AllHex(text)) return Rgb(HexDigit(text[0]), HexDigit(text[1]), HexDigit(text[2]));
  return 0x808080;
}

std::string FormatColourText(std::int32_t colour) {
  if (colour < 0) return "-1";
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

}  // namespace text
