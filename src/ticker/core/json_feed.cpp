/*
 * Reads a JSON Feed in one forward pass, without building a tree. LooksLikeJson chooses the format
 * from the first byte that is not blank; ReadJsonFeed then runs a recursive descent over the text.
 * A Where value handed down tells each object whether it is the top, an item or something to pass
 * over. All steps advance the shared pos_, and a false result unwinds the whole descent, while
 * entries_ keeps the items added so far.
 */
#include "ticker/core/json_feed.h"

#include <cstdint>

#include "text/core/best_fit_1252.h"
#include "text/core/charset.h"
#include "text/core/text_fields.h"
#include "text/core/web_address.h"

namespace ticker {

namespace {

// Bounds the recursion of ReadValue, ReadArray and ReadObject. The top object is depth 0, its
// "items" array 1 and an item 2; nesting beyond 64 ends the reading instead of being passed over.
constexpr int kMaxDepth = 64;                  // a feed needs four levels
constexpr std::size_t kMaxFieldBytes = 16384;  // as for XML feeds: a longer title or link is cut

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A mark left in place would hide the opening brace both from LooksLikeJson and from Read.
std::string_view WithoutMark(std::string_view content) {
  if (content.size() >= 3 && content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
  return content;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A forgiving reader over the JSON text: every step reports failure instead of throwing, and a
// failure ends the reading with what was found.
class JsonReader {
 public:
  // Text and address are referred to, not copied, so both must outlive the reader.
  JsonReader(std::string_view text, const std::string& feedUrl) : text_(text), feedUrl_(feedUrl) {}

  std::vector<FeedEntry> Read() {
    SkipBlanks();
    if (Peek() == '{') ReadObject(0, Where::kTop);
    return std::move(entries_);
  }

 private:
  enum class Where { kTop, kItems, kItem, kOther };

  // The end of the text reads as a zero byte, which matches none of the characters the callers
  // test for.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  bool Take(char c) {
    SkipBlanks();
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }

  // A string's content as UTF-8; false when it is broken or cut.
  bool ReadString(std::string& out) {
    out.clear();
    if (!Take('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        // Past the limit bytes are dropped but the scan goes on, so pos_ still ends behind the
        // closing quote and the rest of the feed stays readable.
        if (out.size() < kMaxFieldBytes) out += c;
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      char plain = 0;
      switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
          std::uint32_t code = 0;
          if (!ReadHex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF && pos_ + 1 < text_.size() && text_[pos_] == '\\' &&
              text_[pos_ + 1] == 'u') {
            pos_ += 2;
            std::uint32_t low = 0;
            if (!ReadHex4(low)) return false;
            // Two surrogate halves make one character: D83D and DE00 give 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. If the second escape is no low half, both together become one
            // U+FFFD.
            code = low >= 0xDC00 && low <= 0xDFFF ? 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
          } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
          }
          if (out.size() < kMaxFieldBytes) text::AppendUtf8(out, code);
          continue;
        }
        default: return false;
      }
      if (out.size() < kMaxFieldBytes) out += plain;
    }
    return false;
  }

  bool ReadHex4(std::uint32_t& code) {
    if (pos_ + 4 > text_.size()) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(text_[pos_++]);
      if (digit < 0) return false;
      code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  // Numbers, true, false, null: passed over by their characters.
  bool SkipScalar() {
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ',' || c == '}' || c == ']' || IsBlank(c)) break;
      if (c == '"' || c == '{' || c == '[') return false;
      ++pos_;
    }
    return pos_ > start;
  }

  bool ReadValue(int depth, Where where) {
    SkipBlanks();
    const char c = Peek();
    if (c == '{') return ReadObject(depth + 1, where);
    if (c == '[') return ReadArray(depth + 1, where);
    if (c == '"') {
      // Read in full although unused, so that brackets and escaped quotes inside the string are
      // not taken for structure.
      std::string ignored;
      return ReadString(ignored);
    }
    return SkipScalar();
  }

  bool ReadArray(int depth, Where where) {
    if (depth > kMaxDepth || !Take('[')) return false;
    // Tested first because ReadValue would fail on the closing bracket of an empty array.
    if (Take(']')) return true;
    for (;;) {
      // Objects in the "items" array are items; anything else there is passed over.
      if (!ReadValue(depth, where == Where::kItems ? Where::kItem : Where::kOther)) return false;
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  bool ReadObject(int depth, Where where) {
    if (depth > kMaxDepth || !Take('{')) return false;
    // Collected until the object ends, so members may come in any order and a repeated key
    // replaces the earlier value. Objects nested in an item are read as kOther, so an author's
    // "url" cannot become the item's link.
    std::string title, url, externalUrl;
    bool complete = false;
    bool ok = true;
    if (Take('}')) {
      complete = true;
    } else {
      for (;;) {
        std::string key;
        if (!ReadString(key) || !Take(':')) {
          ok = false;
          break;
        }
        SkipBlanks();
        if (where == Where::kItem && Peek() == '"' && (key == "title" || key == "url" || key == "external_url")) {
          std::string& field = key == "title" ? title : key == "url" ? url : externalUrl;
          if (!ReadString(field)) {
            field.clear();  // a cut address would lead somewhere else
            ok = false;
            break;
          }
        } else if (!ReadValue(depth, where == Where::kTop && key == "items" ? Where::kItems : Where::kOther)) {
          ok = false;
          break;
        }
        if (Take('}')) {
          complete = true;
          break;
        }
        if (!Take(',')) {
          ok = false;
          break;
        }
      }
    }
    // An item cut short still counts with what it had, as in a cut XML feed.
    if (where == Where::kItem) AddEntry(title, url.empty() ? externalUrl : url);
    // False also stops the enclosing array, so an item cut short is the last one read.
    return ok && complete;
  }

  void AddEntry(const std::string& title, const std::string& url) {
    FeedEntry entry;
    std::string headline;
    // The false leaves references alone: a title with "&amp;" keeps it as written.
    text::AppendDecoded(headline, title, text::Charset::Utf8, false, text::TextForm::Unicode);
    entry.title = text::CollapseWhitespace(headline);
    // An entry needs a title but not a link, which may stay empty.
    if (entry.title.empty()) return;
    std::string address;
    text::AppendDecoded(address, url, text::Charset::Utf8, false, text::TextForm::Address);
    std::string link;
    std::size_t begin = 0, end = address.size();
    while (begin < end && IsBlank(address[begin])) ++begin;
    while (end > begin && IsBlank(address[end - 1])) --end;
    // Blanks at the ends are already trimmed here. Inside, control bytes vanish and a space is
    // escaped, so "a b" becomes "a%20b" and a line break within an address closes up.
    for (std::size_t i = begin; i < end; ++i) {
      const unsigned char u = static_cast<unsigned char>(address[i]);
      if (u < 0x20 || u == 0x7F) continue;
      link += u == ' ' ? std::string("%20") : std::string(1, address[i]);
    }
    if (!link.empty()) entry.link = text::ResolveAddress(feedUrl_, link);
    entries_.push_back(std::move(entry));
  }

  std::string_view text_;
  const std::string& feedUrl_;
  std::size_t pos_ = 0;
  std::vector<FeedEntry> entries_;
};

}  // namespace

bool LooksLikeJson(std::string_view content) {
  content = WithoutMark(content);
  std::size_t i = 0;
  while (i < content.size() && IsBlank(content[i])) ++i;
  // Only an object counts; empty content or a top-level array gives false.
  return i < content.size() && content[i] == '{';
}

std::vector<FeedEntry> ReadJsonFeed(std::string_view content, const std::string& feedUrl) {
  return JsonReader(WithoutMark(content), feedUrl).Read();
}

}  // namespace ticker
