// Clean-up of text taken from web pages and feeds: HTML character references, CDATA sections
// and UTF-8 encoded German letters, all into Windows-1252.
#pragma once
#include <string>

namespace text {

// Decodes the named references of the program's 125-entry table and the numeric references of
// the values that have a Windows-1252 meaning here; an "&" that starts neither is dropped.
std::string DecodeEntities(const std::string& text);

// The number of entries of the named reference table, and entry `index` (name with its ";").
int EntityCount();
const char* EntityName(int index);
unsigned char EntityByte(int index);

// Removes every "<![CDATA[" and "]]>" and trims white space at both ends.
void StripCdata(std::string& text);

// Rewrites UTF-8 encoded letters of the range U+00C0-U+00FF (the two bytes C3 80 .. C3 BF) into
// their Windows-1252 byte, with C3 BD giving Ü; removes double quotes and turns "+" into a space.
// A C3 not followed by such a byte stays as it is.
void RepairUmlauts(std::string& text);

}  // namespace text
