// Upper-casing of Windows-1252 text, byte for byte, so that a position in the upper-cased copy
// is the same position in the original. One table serves every platform: the result must not
// depend on the locale or code page of the machine.
#pragma once
#include <string>

namespace text {

// The upper-case form of one Windows-1252 byte: a-z, the accented small letters E0-FE (not the
// division sign F7), and the pairs š/Š, œ/Œ, ž/Ž, ÿ/Ÿ. ß and µ have no one-byte capital and stay.
unsigned char UpperChar1252(unsigned char c);

// `text` with every byte passed through UpperChar1252; the length never changes.
std::string UpperCase1252(const std::string& text);

}  // namespace text
