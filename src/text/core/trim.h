// Cutting blanks off both ends of a text: the one trim every reader of settings, headers,
// command lines and web content uses.
#pragma once
#include <string>
#include <string_view>

namespace text {

// Blank, tab, CR and LF: what most texts here are trimmed of.
inline constexpr std::string_view kBlanks = " \t\r\n";
// The same with VT and FF (C's isspace in the "C" locale).
inline constexpr std::string_view kAllBlanks = " \t\r\n\v\f";
// Blank and tab only (the spaces of an HTTP header line).
inline constexpr std::string_view kSpaceAndTab = " \t";

// `text` without the characters of `blanks` at either end. Multibyte-safe for the Windows code
// pages: no lead or trail byte is one of the ASCII characters used as blanks here.
std::string_view TrimView(std::string_view text, std::string_view blanks = kBlanks);
inline std::string Trim(std::string_view text, std::string_view blanks = kBlanks) {
  return std::string(TrimView(text, blanks));
}

}  // namespace text
