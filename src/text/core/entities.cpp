/*
 * Turns web text held in a std::string into plain Windows-1252 by three independent clean-up
 * steps. DecodeEntities replaces references through the table and the list of accepted numbers,
 * StripCdata removes section marks and outer white space, and RepairUmlauts folds two-byte UTF-8
 * letters into one byte. The last two change their argument in place, while DecodeEntities returns
 * a new string. The table is constant and can also be read by index.
 */
#include "text/core/entities.h"

#include <cstring>

namespace text {

namespace {

// The name includes its ";", so a named reference without one does not match. Names are compared
// with regard to case: "Auml;" is 196, "auml;" is 228.
struct Entity {
  const char* name;
  unsigned char byte;
};

// Searched in this order; the first name that matches wins.
constexpr Entity kEntities[] = {
    {"quot;", 34}, {"amp;", 38}, {"lt;", 60}, {"gt;", 62},
    {"nbsp;", 160}, {"iexcl;", 161}, {"cent;", 162}, {"pound;", 163}, {"curren;", 164}, {"yen;", 165},
    {"brvbar;", 166}, {"sect;", 167}, {"uml;", 168}, {"copy;", 169}, {"ordf;", 170}, {"laquo;", 171},
    {"not;", 172}, {"shy;", 173}, {"reg;", 174}, {"macr;", 175}, {"deg;", 176}, {"plusmn;", 177},
    {"sup2;", 178}, {"sup3;", 179}, {"acute;", 180}, {"micro;", 181}, {"para;", 182}, {"middot;", 183},
    {"cedil;", 184}, {"sup1;", 185}, {"ordm;", 186}, {"raquo;", 187}, {"frac14;", 188}, {"frac12;", 189},
    {"frac34;", 190}, {"iquest;", 191}, {"Agrave;", 192}, {"Aacute;", 193}, {"Acirc;", 194}, {"Atilde;", 195},
    {"Auml;", 196}, {"Aring;", 197}, {"AElig;", 198}, {"Ccedil;", 199}, {"Egrave;", 200}, {"Eacute;", 201},
    {"Ecirc;", 202}, {"Euml;", 203}, {"Igrave;", 204}, {"Iacute;", 205}, {"Icirc;", 206}, {"Iuml;", 207},
    {"ETH;", 208}, {"Ntilde;", 209}, {"Ograve;", 210}, {"Oacute;", 211}, {"Ocirc;", 212}, {"Otilde;", 213},
    {"Ouml;", 214}, {"times;", 215}, {"Oslash;", 216}, {"Ugrave;", 217}, {"Uacute;", 218}, {"Ucirc;", 219},
    {"Uuml;", 220}, {"Yacute;", 221}, {"THORN;", 222}, {"szlig;", 223}, {"agrave;", 224}, {"aacute;", 225},
    {"acirc;", 226}, {"atilde;", 227}, {"auml;", 228}, {"aring;", 229}, {"aelig;", 230}, {"ccedil;", 231},
    {"egrave;", 232}, {"eacute;", 233}, {"ecirc;", 234}, {"euml;", 235}, {"igrave;", 236}, {"iacute;", 237},
    {"icirc;", 238}, {"iuml;", 239}, {"eth;", 240}, {"ntilde;", 241}, {"ograve;", 242}, {"oacute;", 243},
    {"ocirc;", 244}, {"otilde;", 245}, {"ouml;", 246}, {"divide;", 247}, {"oslash;", 248}, {"ugrave;", 249},
    {"uacute;", 250}, {"ucirc;", 251}, {"uuml;", 252}, {"yacute;", 253}, {"thorn;", 254}, {"yuml;", 255},
    // Beyond Latin-1: the Windows-1252 byte, or a plain look-alike where the table has none.
    {"OElig;", 'E'}, {"oelig;", 'e'}, {"Scaron;", 'S'}, {"scaron;", 's'}, {"Yuml;", 255}, {"fnof;", 'f'},
    {"circ;", '^'}, {"tilde;", '~'}, {"ndash;", '-'}, {"mdash;", '-'}, {"lsquo;", 145}, {"rsquo;", 146},
    {"sbquo;", ','}, {"ldquo;", 34}, {"rdquo;", 34}, {"bdquo;", 132}, {"dagger;", 134}, {"Dagger;", 135},
    {"bull;", 149}, {"hellip;", 133}, {"permil;", 137}, {"lsaquo;", 139}, {"rsaquo;", 155}, {"euro;", 128},
    {"trade;", 153},
};

constexpr int kEntityCount = static_cast<int>(sizeof kEntities / sizeof kEntities[0]);

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool AcceptedNumeric(int v) {
  // Only these values are decoded from "&#...;". For a number outside the ranges DecodeEntities
  // drops the "&" and keeps the digits as text.
  return (v >= 32 && v <= 158) || (v >= 160 && v <= 166) || v == 174 || v == 175 || (v >= 181 && v <= 184) ||
         v == 189 || v == 190 || (v >= 192 && v <= 200) || (v >= 208 && v <= 216) || (v >= 224 && v <= 232) ||
         (v >= 242 && v <= 246);
}

bool IsTrimSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// One copying pass: erasing each hit in place would move the tail once per hit, which is
// quadratic for a headline made of thousands of "]]>".
void RemoveAll(std::string& text, const std::string& what) {
  // `what` must not be empty, or the search would never advance.
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size()) {
    out.append(text, from, at - from);
  }
  // A hit always moves `from` past zero, so zero means nothing was found and `text` can stay
  // untouched.
  if (from == 0) return;
  out.append(text, from, std::string::npos);
  text.swap(out);
}

}  // namespace

int EntityCount() { return kEntityCount; }
// An index outside the table gives an empty name here and 0 from EntityByte.
const char* EntityName(int index) { return index >= 0 && index < kEntityCount ? kEntities[index].name : ""; }
unsigned char EntityByte(int index) { return index >= 0 && index < kEntityCount ? kEntities[index].byte : 0; }

// A single pass from left to right that never reads its own output again, so "&amp;lt;" becomes
// "&lt;".
std::string DecodeEntities(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = text[i];
    if (c != '&') {
      out += c;
      ++i;
      continue;
    }
    // The zero stands for the end of the text. It is neither "#" nor a letter, so a last "&", like
    // one before a blank, is kept.
    const char next = i + 1 < n ? text[i + 1] : '\0';
    if (next == '#') {
      // At least two digits are needed and at most three are read. "&#228;" gives 22, then 228,
      // which is accepted. "&#8217;" stops at 821, which is not, and leaves "#8217;".
      if (i + 3 < n && IsDigit(text[i + 2]) && IsDigit(text[i + 3])) {
        int value = (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
        std::size_t after = i + 4;
        if (after < n && IsDigit(text[after])) value = value * 10 + (text[after++] - '0');
        if (AcceptedNumeric(value)) {
          out += static_cast<char>(value);
          // The ";" is optional after a number, but is swallowed when present.
          if (after < n && text[after] == ';') ++after;
          i = after;
          continue;
        }
      }
      ++i;  // the "&" goes, the rest is kept as text
      continue;
    }
    if (IsAsciiLetter(next)) {
      // Stepping over the "&" first means that it is lost when no name matches: "&foo;" becomes
      // "foo;", its letters copied by the next turns of the loop.
      ++i;
      for (const Entity& e : kEntities) {
        if (e.name[0] != next) continue;
        const std::size_t length = std::strlen(e.name);
        // compare stops at the end of the text, so a name cut off there is merely unequal.
        if (text.compare(i, length, e.name) == 0) {
          out += static_cast<char>(e.byte);
          i += length;
          break;
        }
      }
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

void StripCdata(std::string& text) {
  // The marks go before the trimming, so blanks just inside them are trimmed too: "<![CDATA[ A
  // ]]>" becomes "A".
  RemoveAll(text, "<![CDATA[");
  RemoveAll(text, "]]>");
  std::size_t begin = 0;
  while (begin < text.size() && IsTrimSpace(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && IsTrimSpace(text[end - 1])) --end;
  // For text of nothing but white space `begin` and `end` meet, and the result is empty.
  text = text.substr(begin, end - begin);
}

void RepairUmlauts(std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The check on the length keeps a C3 that is the last byte as it is.
    if (c == 0xC3 && i + 1 < n) {
      const unsigned char follower = static_cast<unsigned char>(text[i + 1]);
      if (follower >= 0x80 && follower <= 0xBF) {
        // C3 xx encodes U+00C0 + (xx - 80), the same byte in Windows-1252; BD alone is read as
        // Ü rather than ý, as this repair has always done.
        out += static_cast<char>(follower == 0xBD ? 0xDC : follower + 0x40);
        // The second byte is consumed with the first. C3 A4 gives A4 + 40 = E4, which is "ä".
        ++i;
        continue;
      }
    }
    if (c == '"') continue;
    // Other bytes pass unchanged, so letters already in Windows-1252 are kept unless they look
    // like such a pair.
    out += c == '+' ? ' ' : static_cast<char>(c);
  }
  text.swap(out);
}

}  // namespace text
