#include "ticker/core/ticker_ini.h"

#include <string>

#include "text/core/trim.h"

namespace ticker {
namespace {

// One left-to-right pass replacing each non-overlapping two-byte pair.
std::string ReplacePairs(std::string_view text, char first, char second, char replacement) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == first && i + 1 < text.size() && text[i + 1] == second) {
      out += replacement;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// On every line ended by LF, drops what follows the first ';'; the ';' itself stays for now.
std::string CutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    std::size_t lf = text.find('\n', lineStart);
    if (lf == std::string::npos) {
      out.append(text, lineStart, std::string::npos);
      break;
    }
    // Search this line only: a text without ';' must not be scanned once per line.
    std::string_view line = std::string_view(text).substr(lineStart, lf - lineStart);
    std::size_t semicolon = line.find(';');
    out.append(line.substr(0, semicolon == std::string_view::npos ? line.size() : semicolon + 1));
    out += '\n';
    lineStart = lf + 1;
  }
  return out;
}

// Every run of line feeds becomes one.
std::string CollapseLineFeeds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && !out.empty() && out.back() == '\n') continue;
    out += text[i];
  }
  return out;
}

}  // namespace

TickerIni ParseTickerIni(std::string_view text) {
  std::string clean = ReplacePairs(text, '\r', '\n', '\n');
  clean = ReplacePairs(clean, '\n', '\n', '\n');
  clean = CutComments(clean);
  clean = ReplacePairs(clean, ';', '\n', '\n');
  clean = CollapseLineFeeds(clean);

  TickerIni ini;
  IniSection* section = nullptr;
  std::string line;
  for (char c : clean) {
    if (c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    ++ini.linesRead;
    if (!line.empty() && line[0] == '[') {
      std::string name;
      for (char n : line) {
        if (n != '[' && n != ']') name += n;
      }
      section = &ini.sections[name];
    } else if (section != nullptr) {
      std::size_t equals = line.find('=');
      if (equals != std::string::npos && equals > 0) {
        (*section)[line.substr(0, equals)] = text::Trim(std::string_view(line).substr(equals + 1), text::kAllBlanks);
      }
    }
    line.clear();
  }
  return ini;
}

}  // namespace ticker
