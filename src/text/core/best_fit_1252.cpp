/*
 * Converts between Unicode code points and Windows-1252 bytes, and writes code points as UTF-8.
 * AppendBestFit1252 tries the exact byte first, then the plain letter, then joining an accent to
 * the letter already written, and last a replacement text. Callers append code points in text
 * order to the same string, because a combining accent changes that string's last byte.
 */
#include "text/core/best_fit_1252.h"

#include <cstring>

namespace text {

namespace {

// Unicode of the bytes 0x80-0x9F; 0 where Windows-1252 leaves the byte unused.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The plain letter of each code point U+0100-U+017F (Latin Extended-A).
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "OoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

// A combining accent and, for each plain letter it can join, the accented 1252 letter.
struct Composition {
  std::uint32_t mark;
  const char* pairs;  // letter, result, letter, result, ...
};
// The literals are split after each result because a hex escape takes in every hex digit that
// follows: "\xC0E" would be read as one number.
constexpr Composition kCompositions[] = {
    {0x0300, "A\xC0" "E\xC8" "I\xCC" "O\xD2" "U\xD9" "a\xE0" "e\xE8" "i\xEC" "o\xF2" "u\xF9"},
    {0x0301, "A\xC1" "E\xC9" "I\xCD" "O\xD3" "U\xDA" "Y\xDD" "a\xE1" "e\xE9" "i\xED" "o\xF3" "u\xFA" "y\xFD"},
    {0x0302, "A\xC2" "E\xCA" "I\xCE" "O\xD4" "U\xDB" "a\xE2" "e\xEA" "i\xEE" "o\xF4" "u\xFB"},
    {0x0303, "A\xC3" "N\xD1" "O\xD5" "a\xE3" "n\xF1" "o\xF5"},
    {0x0308, "A\xC4" "E\xCB" "I\xCF" "O\xD6" "U\xDC" "Y\x9F" "a\xE4" "e\xEB" "i\xEF" "o\xF6" "u\xFC" "y\xFF"},
    {0x030A, "A\xC5" "a\xE5"},
    {0x030C, "S\x8A" "Z\x8E" "s\x9A" "z\x9E"},
    {0x0327, "C\xC7" "c\xE7"},
};

// Replaces the last byte of `out`: "e" followed by U+0301 becomes "\xE9". Only plain letters are
// listed, so a second accent on the same letter finds no pair. On false `out` is unchanged, and
// AppendBestFit1252 goes on to Fallback, which drops the accent.
bool Compose(std::string& out, std::uint32_t mark) {
  if (out.empty()) return false;
  for (const Composition& c : kCompositions) {
    if (c.mark != mark) continue;
    for (const char* p = c.pairs; *p != '\0'; p += 2) {
      if (out.back() == p[0]) {
        out.back() = p[1];
        return true;
      }
    }
    return false;
  }
  return false;
}

// The best-fit text of a code point beyond Latin-1 that 1252 lacks; nullptr for "?", "" to drop.
const char* Fallback(std::uint32_t cp) {
  if (cp >= 0x0100 && cp <= 0x017F) return nullptr;  // handled by the letter table
  if (cp >= 0x0300 && cp <= 0x036F) return "";       // an accent with no letter to join
  if (cp >= 0x2000 && cp <= 0x200A) return " ";
  if ((cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) ||
      (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0x00AD)
    return "";
  switch (cp) {
    case 0x0218: return "S";
    case 0x0219: return "s";
    case 0x021A: return "T";
    case 0x021B: return "t";
    // The escapes in these results are 1252 bytes, not code points: "\x92" is the right single
    // quote.
    case 0x02B9: case 0x02BC: case 0x02C8: return "\x92";
    case 0x02BB: case 0x02BD: return "\x91";
    case 0x02CB: return "`";
    case 0x02D0: return ":";
    case 0x03BC: return "\xB5";
    case 0x2010: case 0x2011: case 0x2012: case 0x2043: case 0x2212: case 0x2796: return "-";
    case 0x2015: return "\x97";
    case 0x2017: return "_";
    case 0x201B: return "\x91";
    case 0x201F: return "\x93";
    case 0x2023: case 0x2219: case 0x2027: return "\xB7";
    case 0x2024: return ".";
    case 0x2025: return "..";
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: return " ";
    case 0x2032: return "'";
    case 0x2033: return "\"";
    case 0x2035: return "`";
    case 0x2044: case 0x2215: return "/";
    case 0x2117: return "\xA9";
    case 0x2217: return "*";
    case 0x2223: return "|";
    case 0x2236: return ":";
    case 0x223C: return "~";
    case 0x2264: return "<=";
    case 0x2265: return ">=";
    case 0x2260: return "!=";
    case 0x2190: return "<-";
    case 0x2192: return "->";
    case 0x2194: return "<->";
    case 0x21D2: return "=>";
    case 0xFB00: return "ff";
    case 0xFB01: return "fi";
    case 0xFB02: return "fl";
    case 0xFB03: return "ffi";
    case 0xFB04: return "ffl";
    case 0xFFFD: return "?";
    default: return nullptr;
  }
}

}  // namespace

std::uint32_t CodePointOf1252(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const std::uint16_t cp = kHighControls[byte - 0x80];
  // An unused byte stands for itself: 0x80 gives U+20AC, but 0x81 gives U+0081.
  return cp != 0 ? cp : byte;
}

void AppendBestFit1252(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    // Controls other than the three blanks show nothing (and a zero would end C strings).
    if ((cp >= 0x20 && cp != 0x7F) || cp == '\t' || cp == '\n' || cp == '\r') out += static_cast<char>(cp);
    return;
  }
  // The controls U+0080-U+009F must go before any cast to a byte: U+0080 would otherwise come out
  // as the euro sign.
  if (cp < 0xA0) return;
  // The soft hyphen is kept out here so that it reaches Fallback, which drops it.
  if (cp <= 0xFF && cp != 0xAD) {
    out += static_cast<char>(cp);
    return;
  }
  // U+20AC at index 0 becomes 0x80, U+0178 at index 31 becomes 0x9F. This search has to come
  // before the letter table, which would reduce U+0160 to a plain "S" although 1252 has the
  // letter. The zero entries cannot match, as `cp` is at least 0xAD here.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == cp) {
      out += static_cast<char>(0x80 + i);
      return;
    }
  }
  if (cp >= 0x0100 && cp <= 0x017F) {
    // U+0107 is index 7, a "c". The table holds one letter per code point, so the two ligatures
    // below add their second letter themselves.
    out += kLatinExtendedA[cp - 0x0100];
    if (cp == 0x0132) out += 'J';
    if (cp == 0x0133) out += 'j';
    return;
  }
  if (cp >= 0x0300 && cp <= 0x036F && Compose(out, cp)) return;
  if (cp >= 0xFF01 && cp <= 0xFF5E) {  // full-width forms of ASCII
    // U+FF21 less 0xFEE0 is 0x41, "A".
    out += static_cast<char>(cp - 0xFEE0);
    return;
  }
  const char* fit = Fallback(cp);
  out += fit != nullptr ? fit : "?";
}

// Tells whether 1252 has a byte for `cp`, not whether AppendBestFit1252 keeps it: controls below
// 0x20 and the soft hyphen count as present. The zero entries do no harm, since the loop sees only
// values above 0xFF.
bool Is1252Character(std::uint32_t cp) {
  if (cp < 0x80) return true;
  if (cp < 0xA0) return false;
  if (cp <= 0xFF) return true;
  for (std::uint16_t high : kHighControls)
    if (high == cp) return true;
  return false;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  // Surrogates and values past the Unicode range have no valid UTF-8 form, so they are swapped for
  // U+FFFD before the length is chosen.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC splits into 2, 2 and 0x2C, which gives the bytes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace text
