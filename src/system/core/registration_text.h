// The texts the program writes for its autostart entry and its URL scheme.
#pragma once
#include <string>

namespace sys {

constexpr const char* kAutostartKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kUrlScheme = "flurrix";
constexpr const char* kUrlSchemeDescription = "URL: flurrix Protocol";

// The program path in double quotes followed by " -bg" (the background start).
std::string AutostartValueText(const std::string& programPath);
// The "open" command: the path in double quotes, a blank and "%1" in double quotes. Built
// by concatenation, so a '%' in the path comes out single, exactly as in the path.
std::string UrlCommandText(const std::string& programPath);

}  // namespace sys
