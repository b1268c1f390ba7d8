/*
 * Works out which character set a document is in and converts its text into one of three output
 * forms. DetectCharset looks at the first bytes, then at the names found by DeclaredEncoding and
 * CharsetParameter, which CharsetFromName turns into a Charset. AppendDecoded converts eight-bit
 * and UTF-8 text: it copies runs of plain ASCII directly and hands other decoded characters to
 * Emit, which applies the output form. UTF-16 has to go through Utf16ToUtf8 first. No state is
 * kept between calls; results are returned or appended to the caller's string.
 */
#include "text/core/charset.h"

#include <cstdint>

#include "text/core/best_fit_1252.h"
#include "text/core/html_references.h"
#include "text/core/single_byte_charsets.h"
#include "text/core/trim.h"

namespace text {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A charset name may come quoted.
std::string_view TrimQuoted(std::string_view s) { return TrimView(s, " \t\r\n\"'"); }

// Finds `word` in `text` without regard to letter case.
std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from = 0) {
  // `word` must be given in lower case, since only the letters of `text` are folded.
  if (word.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < word.size() && Lower(text[i + k]) == word[k]) ++k;
    if (k == word.size()) return i;
  }
  return std::string_view::npos;
}

// The encoding named in an XML declaration at the start of `content`, if any.
std::string_view DeclaredEncoding(std::string_view content) {
  // Up to 64 blanks may stand before the declaration. `start` never passes the end of `content`,
  // so compare and substr below cannot throw, even on empty input.
  std::size_t start = 0;
  while (start < content.size() && start < 64 && IsSpace(content[start])) ++start;
  if (content.compare(start, 5, "<?xml") != 0) return {};
  const std::string_view head = content.substr(start, 512);
  // Without a "?>" in these 512 bytes, `end` is npos and the whole head is searched. The limit
  // keeps a long document from being scanned for a declaration it lacks.
  const std::size_t end = head.find("?>");
  const std::string_view declaration = head.substr(0, end);
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at += 8;
  while (at < declaration.size() && IsSpace(declaration[at])) ++at;
  if (at >= declaration.size() || declaration[at] != '=') return {};
  ++at;
  while (at < declaration.size() && IsSpace(declaration[at])) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
  // The closing quote must be the same character as the opening one. The result is a view into
  // `content` and lives no longer than it.
  const char quote = declaration[at++];
  const std::size_t close = declaration.find(quote, at);
  if (close == std::string_view::npos) return {};
  return declaration.substr(at, close - at);
}

bool IsUtf16Name(Charset c) { return c == Charset::Utf16Le || c == Charset::Utf16Be; }

// One code point of UTF-8 at `p`; a byte that starts no valid sequence is read as Windows-1252.
std::uint32_t NextUtf8(const unsigned char*& p, const unsigned char* end) {
  // The caller must make sure that `p` is before `end`, because the lead byte is read unchecked.
  const unsigned char lead = *p;
  if (lead < 0x80) {
    ++p;
    return lead;
  }
  int extra = 0;
  std::uint32_t cp = 0;
  // `minimum` is the smallest code point that needs this many bytes. It exposes overlong forms: E0
  // 80 80 has the right shape but gives 0, which is below 0x800.
  std::uint32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  }
  // Covers bytes that cannot lead a sequence and sequences cut off by the end of the text. Here,
  // as in the failures below, only one byte is consumed, so the bytes after it get their own
  // chance to start a character.
  if (extra == 0 || end - p <= extra) {
    ++p;
    return CodePointOf1252(lead);
  }
  for (int k = 1; k <= extra; ++k) {
    if ((p[k] & 0xC0) != 0x80) {
      ++p;
      return CodePointOf1252(lead);
    }
    // Each continuation byte adds six bits: E2 80 99 starts as 2, becomes 0x80, then 0x2019.
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++p;
    return CodePointOf1252(lead);
  }
  p += extra + 1;
  return cp;
}

void Emit(std::string& out, std::uint32_t cp, TextForm form) {
  if (form == TextForm::Headline) {
    AppendBestFit1252(out, cp);
    return;
  }
  if (form == TextForm::Unicode) {
    // Controls and a stray byte-order mark show nothing (and a zero would end C strings).
    const bool control = (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp < 0xA0);
    if (!control && cp != 0xFEFF) AppendUtf8(out, cp);
    return;
  }
  // ASCII is not escaped, "%" included, so an address that already holds "%20" keeps it as it is.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  static const char kHex[] = "0123456789ABCDEF";
  std::string utf8;
  AppendUtf8(utf8, cp);
  // The escapes are made from the UTF-8 bytes, not from the code point: U+00E9 is C3 A9 and comes
  // out as "%C3%A9".
  for (unsigned char b : utf8) {
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
}

}  // namespace

// `charset` is written only when the name is known, so a caller's value survives a false result.
bool CharsetFromName(std::string_view name, Charset& charset) {
  std::string n;
  for (char c : TrimQuoted(name)) n += Lower(c);
  if (n == "utf-8" || n == "utf8" || n == "unicode-1-1-utf-8") {
    charset = Charset::Utf8;
  } else if (n == "utf-16" || n == "utf-16le" || n == "utf16" || n == "ucs-2" || n == "unicode") {
    charset = Charset::Utf16Le;
  } else if (n == "utf-16be") {
    charset = Charset::Utf16Be;
  } else if (n == "iso-8859-1" || n == "iso8859-1" || n == "iso_8859-1" || n == "latin1" || n == "latin-1" ||
             n == "l1" || n == "windows-1252" || n == "cp1252" || n == "x-cp1252" || n == "us-ascii" ||
             n == "ascii" || n == "ansi_x3.4-1968" || n == "iso-ir-100" || n == "cp819" || n == "ibm819") {
    charset = Charset::Windows1252;
  } else if (n == "iso-8859-15" || n == "iso8859-15" || n == "iso_8859-15" || n == "latin-9" || n == "latin9" ||
             n == "l9") {
    charset = Charset::Latin9;
  } else if (n == "iso-8859-2" || n == "iso8859-2" || n == "iso_8859-2" || n == "latin2" || n == "latin-2" ||
             n == "l2") {
    charset = Charset::Latin2;
  } else if (n == "windows-1250" || n == "cp1250" || n == "x-cp1250") {
    charset = Charset::Windows1250;
  } else if (n == "windows-1251" || n == "cp1251" || n == "x-cp1251") {
    charset = Charset::Windows1251;
  } else if (n == "koi8-r" || n == "koi8r" || n == "koi8") {
    charset = Charset::Koi8R;
  } else if (n == "iso-8859-9" || n == "iso8859-9" || n == "latin5" || n == "windows-1254" || n == "cp1254") {
    charset = Charset::Latin5;
  } else if (n == "windows-1257" || n == "cp1257" || n == "iso-8859-13" || n == "iso8859-13") {
    charset = Charset::Windows1257;
  } else {
    return false;
  }
  return true;
}

std::string CharsetParameter(std::string_view contentType) {
  std::size_t at = FindNoCase(contentType, "charset");
  while (at != std::string_view::npos) {
    std::size_t i = at + 7;
    while (i < contentType.size() && IsSpace(contentType[i])) ++i;
    // The word "charset" counts only with "=" behind it, blanks allowed between. Otherwise the
    // search goes on after it, so a value that merely contains the word does not end the search.
    if (i < contentType.size() && contentType[i] == '=') {
      std::string_view value = contentType.substr(i + 1);
      // Without a ";" find gives npos and the value runs to the end of the text.
      value = value.substr(0, value.find(';'));
      return std::string(TrimQuoted(value));
    }
    at = FindNoCase(contentType, "charset", at + 7);
  }
  return {};
}

DetectedCharset DetectCharset(std::string_view content, std::string_view contentType) {
  DetectedCharset result;
  // The length is passed explicitly because some patterns contain zero bytes. Content shorter than
  // the pattern simply compares unequal.
  auto starts = [&content](const char* bytes, std::size_t n) { return content.compare(0, n, bytes, n) == 0; };
  if (starts("\xEF\xBB\xBF", 3)) return {Charset::Utf8, 3};
  if (starts("\xFF\xFE", 2)) return {Charset::Utf16Le, 2};
  if (starts("\xFE\xFF", 2)) return {Charset::Utf16Be, 2};
  // "<?" in UTF-16 without a mark. There is nothing to skip, so the mark length is 0.
  if (starts("<\0?\0", 4)) return {Charset::Utf16Le, 0};
  if (starts("\0<\0?", 4)) return {Charset::Utf16Be, 0};
  // Eight-bit text that calls itself UTF-16 is mistaken: such a name is passed over.
  Charset named;
  // `named` has no initial value and may be read only after CharsetFromName has returned true; the
  // order of the two conditions ensures that.
  if (CharsetFromName(DeclaredEncoding(content), named) && !IsUtf16Name(named)) {
    result.charset = named;
    return result;
  }
  if (CharsetFromName(CharsetParameter(contentType), named) && !IsUtf16Name(named)) result.charset = named;
  return result;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  // Counting whole pairs of bytes is what leaves out an odd last byte. A byte-order mark is not
  // skipped here and would be converted like a character.
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> std::uint32_t {
    const unsigned char a = static_cast<unsigned char>(bytes[2 * i]);
    const unsigned char b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const std::uint32_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The low
        // half is then stepped over. If no low half follows, only the high one is replaced and the
        // next unit is read on its own.
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    AppendUtf8(out, u);  // a lone surrogate comes out as U+FFFD
  }
  return out;
}

void AppendDecoded(std::string& out, std::string_view raw, Charset charset, bool references, TextForm form) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(raw.data());
  const unsigned char* const end = p + raw.size();
  const std::uint16_t* high = HighHalfOf(charset);
  // A charset without a table is read as UTF-8, unless it is Windows-1252, which has its own
  // branch. This also guarantees that `high` is not null where it is indexed below.
  if (high == nullptr && charset != Charset::Windows1252) charset = Charset::Utf8;
  while (p < end) {
    // References are tried before the plain run. The decoded character is emitted and stepped
    // over, never read again, so "&amp;lt;" gives "&lt;" and not "<".
    if (references && *p == '&') {
      std::uint32_t cp;
      std::size_t used;
      if (ReadCharacterReference(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p), cp, used)) {
        Emit(out, cp, form);
        p += used;
        continue;
      }
    }
    if (*p < 0x80) {
      // The common case, and markup's own: runs of plain characters are copied at once.
      const unsigned char* run = p;
      // These bytes are the same in all three forms, so they can bypass Emit. The run has to stop
      // at "&" when references are decoded, or the check above would miss it.
      while (p < end && ((*p >= 0x20 && *p < 0x7F && !(references && *p == '&')) || *p == '\t' || *p == '\n' ||
                         *p == '\r'))
        ++p;
      if (p > run) {
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
        continue;
      }
      // A control byte, or an "&" that starts no reference.
      if (*p == '&' || form == TextForm::Address) out += static_cast<char>(*p);
      ++p;
      continue;
    }
    std::uint32_t cp;
    if (charset == Charset::Utf8 || charset == Charset::Utf16Le || charset == Charset::Utf16Be) {
      cp = NextUtf8(p, end);
    } else if (charset == Charset::Windows1252) {
      cp = CodePointOf1252(*p++);
    } else {
      // Where an ISO table has C1 controls, feeds that name it mean Windows-1252's quotes.
      cp = high[*p - 0x80];
      // ASCII was handled above, so the table index lies within 0 to 127. If a table gives 0x93
      // for byte 0x93, the result becomes U+201C.
      if (cp >= 0x80 && cp < 0xA0) cp = CodePointOf1252(*p);
      ++p;
    }
    Emit(out, cp, form);
  }
}

std::string Utf8From1252(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  // The five unused bytes come back as C1 controls, which the Unicode form drops: 0x81 leaves
  // nothing in the result.
  AppendDecoded(out, text, Charset::Windows1252, false, TextForm::Unicode);
  return out;
}

std::string BestFit1252FromUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendDecoded(out, text, Charset::Utf8, false, TextForm::Headline);
  return out;
}

void AppendBestFit1252FromUtf8(std::string& out, std::string_view utf8) {
  AppendDecoded(out, utf8, Charset::Utf8, false, TextForm::Headline);
}

bool FitsIn1252(std::string_view utf8) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const unsigned char* const end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const unsigned char* const at = p;
    const std::uint32_t cp = NextUtf8(p, end);
    // NextUtf8 reads a byte that starts no sequence as one 1252 character.
    if (p == at + 1 || !Is1252Character(cp)) return false;
  }
  return true;
}

std::size_t CountCharacters(std::string_view utf8) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so C3 A9 counts once. The text
  // is not validated.
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

void CutUtf8(std::string& utf8, std::size_t size) {
  if (utf8.size() <= size) return;
  while (size > 0 && (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80) --size;
  // The loop moved the cut back until the first byte removed starts a character. Cutting 61 C3 A9
  // to 2 finds A9 at the cut, steps back to C3 and leaves "a".
  utf8.resize(size);
}

}  // namespace text
