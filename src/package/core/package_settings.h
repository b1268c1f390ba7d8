// The settings that travel in a package: section -> key -> value, kept in byte order of the
// names, and their text form, the record "Angepasste.ini".
#pragma once
#include <map>
#include <string>

namespace package {

// std::string compares like memcmp (unsigned bytes), which is the order the text is written in.
using PackageSettings = std::map<std::string, std::map<std::string, std::string>>;

// "\r\n[section]\r\n" then "key=value\r\n" per key; in values carriage returns are dropped and
// line feeds become "<br>".
std::string FormatSettingsText(const PackageSettings& settings);

// Empties `settings` and fills it from the text. Lines before the first section, lines without
// "=" or with an empty key, and text after the last line feed are ignored.
void ParseSettingsText(const std::string& text, PackageSettings& settings);

// A value as it is stored in one line: "\r" removed, "\n" -> "<br>".
std::string ToStoredLine(const std::string& value);
// Back to lines: every "<br>" -> "\r\n".
std::string FromStoredLine(const std::string& value);

}  // namespace package
