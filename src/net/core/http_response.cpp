#include "net/core/http_response.h"

#include <climits>
#include <functional>

#include "text/core/trim.h"

namespace net {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(const std::string& a, std::size_t from, std::size_t length, const std::string& b) {
  if (length != b.size()) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (Lower(a[from + i]) != Lower(b[i])) return false;
  return true;
}

// Calls `field(name, value)` for each header line after the status line; stops when it
// returns false. Values are trimmed; lines without a colon are skipped.
void ForEachField(const std::string& header,
                  const std::function<bool(const std::string&, std::size_t, std::size_t, const std::string&)>& field) {
  std::size_t at = header.find('\n');
  while (at != std::string::npos && at + 1 < header.size()) {
    const std::size_t begin = at + 1;
    std::size_t end = header.find('\n', begin);
    if (end == std::string::npos) end = header.size();
    at = end < header.size() ? end : std::string::npos;
    std::size_t lineEnd = end;
    if (lineEnd > begin && header[lineEnd - 1] == '\r') --lineEnd;
    const std::size_t colon = header.find(':', begin);
    if (colon == std::string::npos || colon >= lineEnd) continue;
    if (!field(header, begin, colon - begin, text::Trim(std::string_view(header).substr(colon + 1, lineEnd - colon - 1), text::kSpaceAndTab))) return;
  }
}

// A length: digits after blanks (what follows them is ignored); false without digits. A
// length beyond 31 bits reads as INT_MAX.
bool ReadLength(const std::string& text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  long long number = 0;
  const std::size_t first = i;
  // A length past 31 bits stands for more than any body brings: it reads as the largest, so a
  // transfer that ends early still fails instead of passing for a body of unknown length.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (number <= INT_MAX) number = number * 10 + (text[i] - '0');
  if (i == first) return false;
  if (number > INT_MAX) number = INT_MAX;
  value = static_cast<int>(number);
  return true;
}

bool ContainsNoCase(const std::string& text, const std::string& word) {
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
    if (EqualsNoCase(text, i, word.size(), word)) return true;
  return false;
}

}  // namespace

int FindHeaderEnd(const char* bytes, int length) {
  // The empty line: LF LF or LF CR LF.
  for (int i = 0; i + 1 < length; ++i) {
    if (bytes[i] != '\n') continue;
    if (bytes[i + 1] == '\n') return i + 2;
    if (bytes[i + 1] == '\r' && i + 2 < length && bytes[i + 2] == '\n') return i + 3;
  }
  return -1;
}

ResponseHead ParseResponseHead(const std::string& header) {
  ResponseHead head;
  // "HTTP/1.1 200 OK", "HTTP/1.1 200" or "HTTP/1.0 404 "; the version is not checked.
  const std::size_t lineEnd = header.find('\n');
  const std::string line = header.substr(0, lineEnd);
  if (line.size() >= 5 && EqualsNoCase(line, 0, 5, "http/")) {
    std::size_t at = line.find(' ');
    while (at != std::string::npos && at < line.size() && line[at] == ' ') ++at;
    if (at != std::string::npos && at + 3 <= line.size()) {
      bool digits = true;
      for (std::size_t i = at; i < at + 3; ++i) digits = digits && line[i] >= '0' && line[i] <= '9';
      const char after = at + 3 < line.size() ? line[at + 3] : ' ';
      if (digits && (after == ' ' || after == '\t' || after == '\r'))
        head.status = (line[at] - '0') * 100 + (line[at + 1] - '0') * 10 + (line[at + 2] - '0');
    }
  }
  ForEachField(header, [&head](const std::string& text, std::size_t name, std::size_t nameLength,
                               const std::string& value) {
    if (EqualsNoCase(text, name, nameLength, "Content-Length")) {
      // "10" or a list of the same value ("10, 10"); values that are no number are passed over.
      std::size_t from = 0;
      while (from <= value.size()) {
        std::size_t comma = value.find(',', from);
        if (comma == std::string::npos) comma = value.size();
        int length = 0;
        if (ReadLength(value.substr(from, comma - from), length)) {
          if (head.hasLength && length != head.contentLength) head.lengthConflict = true;
          head.hasLength = true;
          head.contentLength = length;
        }
        from = comma + 1;
      }
    } else if (EqualsNoCase(text, name, nameLength, "Transfer-Encoding")) {
      if (ContainsNoCase(value, "chunked")) head.chunked = true;
    }
    return true;
  });
  return head;
}

bool FindHeaderField(const std::string& header, const std::string& name, std::string& out) {
  out.clear();
  if (name.empty()) return false;
  bool found = false;
  ForEachField(header, [&](const std::string& text, std::size_t at, std::size_t length, const std::string& value) {
    if (!EqualsNoCase(text, at, length, name)) return true;
    out = value;
    found = true;
    return false;
  });
  return found && !out.empty();
}

int LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT_MAX) return 0;
  }
  return static_cast<int>(value);
}

}  // namespace net
