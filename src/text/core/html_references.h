// Character references as XML and HTML write them: "&#228;", "&#xE4;" and the named ones of
// HTML 4 plus "&apos;", each giving a Unicode code point.
#pragma once
#include <cstddef>
#include <cstdint>

namespace text {

// Reads the reference that starts at the "&" `text[0]` (of `length` bytes). On success sets the
// code point and `used` (the bytes taken, ";" included) and returns true. Numbers may have any
// length; a value that names no character gives U+FFFD, and 128-159 mean the Windows-1252
// characters, as browsers read them. A name needs its ";"; a number may do without.
bool ReadCharacterReference(const char* text, std::size_t length, std::uint32_t& codePoint, std::size_t& used);

}  // namespace text
