// The character sets feeds come in, how a document names its own, and the conversion of its
// text into UTF-8 headlines, Windows-1252 text or web addresses.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

enum class Charset {
  Utf8, Utf16Le, Utf16Be, Windows1252,
  Latin9, Latin2, Windows1250, Windows1251, Koi8R, Latin5, Windows1257,  // eight-bit, by table
};

// "UTF-8", "ISO-8859-1", "windows-1252", "us-ascii", "ISO-8859-15", "UTF-16", "ISO-8859-2",
// "windows-1250", "windows-1251", "KOI8-R", "ISO-8859-9", "windows-1257" ... in any letter case;
// false for a name this program cannot read. ASCII and ISO-8859-1 are read as Windows-1252, which
// they are part of, and so on, as browsers do.
bool CharsetFromName(std::string_view name, Charset& charset);

// The "charset" parameter of an HTTP Content-Type value ("text/xml; charset=ISO-8859-1"),
// without quotes; empty when there is none.
std::string CharsetParameter(std::string_view contentType);

struct DetectedCharset {
  Charset charset = Charset::Utf8;
  std::size_t bomLength = 0;  // bytes of byte-order mark to skip
};

// The charset of an XML document: its byte-order mark, else the encoding of its XML declaration,
// else the charset of the Content-Type it was served with, else UTF-8. A name that cannot be read
// passes the choice on to the next source. UTF-16 without a mark is recognised by its zeros.
DetectedCharset DetectCharset(std::string_view content, std::string_view contentType);

// UTF-16 bytes as UTF-8; a broken surrogate pair gives U+FFFD, an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

enum class TextForm {
  Headline,  // Windows-1252 with best fit (text::AppendBestFit1252)
  Address,   // ASCII stays, every other character is percent-encoded as UTF-8
  Unicode,   // UTF-8, every character kept; controls other than the three blanks dropped
};

// Appends `raw` (in `charset`, any but UTF-16) in `form`. With `references`,
// character references ("&amp;", "&#8217;", "&#x26;", "&eacute;") are decoded too; an "&" that
// starts none stays. Bytes that are not valid UTF-8 are read as Windows-1252, the usual mistake.
void AppendDecoded(std::string& out, std::string_view raw, Charset charset, bool references, TextForm form);

// Windows-1252 text (a setting, a ticker INI's marker text) as UTF-8.
std::string Utf8From1252(std::string_view text);
// UTF-8 text in its best-fit Windows-1252 form, where a 1252 string is required; bytes that are
// not valid UTF-8 are read as Windows-1252.
std::string BestFit1252FromUtf8(std::string_view text);
// Whether every character of UTF-8 text is one Windows-1252 has, so that its best-fit form holds
// the same characters; false for bytes that are not valid UTF-8.
bool FitsIn1252(std::string_view utf8);
// Appends the best-fit Windows-1252 form of UTF-8 text (BestFit1252FromUtf8).
void AppendBestFit1252FromUtf8(std::string& out, std::string_view utf8);
// The number of characters of UTF-8 text (bytes that start a character).
std::size_t CountCharacters(std::string_view utf8);
// Cuts UTF-8 text to at most `size` bytes without splitting a character.
void CutUtf8(std::string& utf8, std::size_t size);

}  // namespace text
