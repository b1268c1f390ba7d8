/*
 * Converts the nested settings map to line-based text and back. Formatting folds the line breaks
 * of values through ToStoredLine, while parsing keeps values in their stored form, so getting the
 * breaks back takes a separate call of FromStoredLine.
 */
#include "package/core/package_settings.h"

namespace package {

std::string ToStoredLine(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "<br>";
    else
      out += c;
  }
  return out;
}

std::string FromStoredLine(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    // compare stops at the end of the string, so an unfinished tag there does not match and is
    // copied as it is.
    if (value.compare(i, 4, "<br>") == 0) {
      out += "\r\n";
      i += 4;
    } else {
      out += value[i++];
    }
  }
  return out;
}

std::string FormatSettingsText(const PackageSettings& settings) {
  std::string out;
  for (const auto& [section, keys] : settings) {
    out += "\r\n[";
    out += section;
    out += "]\r\n";
    for (const auto& [key, value] : keys) {
      out += key;
      out += '=';
      out += ToStoredLine(value);
      out += "\r\n";
    }
  }
  return out;
}

void ParseSettingsText(const std::string& text, PackageSettings& settings) {
  settings.clear();
  std::string section;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    if (!line.empty() && line[0] == '[') {
      section.clear();
      for (char s : line)
        if (s != '[' && s != ']') section += s;
    } else if (!section.empty()) {
      const std::size_t eq = line.find('=');
      // Only the first "=" splits, so "a=b=c" stores "b=c" under "a"; a repeated key keeps its
      // last value.
      if (eq != std::string::npos && eq > 0) settings[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    line.clear();
  }
}

}  // namespace package
