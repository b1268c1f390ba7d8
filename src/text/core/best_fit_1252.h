// Unicode code points into Windows-1252 text: the character itself where 1252 has it ("’" is
// 0x92), otherwise its closest plain form ("ł" gives "l", "ﬁ" "fi", a thin space a blank), and
// "?" for what has none. Marks and format characters that show nothing are dropped.
#pragma once
#include <cstdint>
#include <string>

namespace text {

// Appends the best-fit form of `codePoint`. A combining accent after a plain letter turns it
// into the accented letter where 1252 has one ("a" + U+0308 gives "ä").
void AppendBestFit1252(std::string& out, std::uint32_t codePoint);

// The code point a Windows-1252 byte stands for; the five bytes 1252 leaves unused give their
// own value (a C1 control).
std::uint32_t CodePointOf1252(unsigned char byte);

// Whether Windows-1252 has `codePoint` itself (its best fit is the character, not a stand-in).
bool Is1252Character(std::uint32_t codePoint);

// Appends the UTF-8 bytes of `codePoint` (U+FFFD for a surrogate or a value beyond U+10FFFF).
void AppendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace text
