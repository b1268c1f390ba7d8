/*
 * Makes a copy of the help page that jumps to a section by itself when opened. The anchor is
 * checked first, then the jump is inserted behind the head tag; with an unusable anchor the page
 * comes back unchanged.
 */
#include "app/core/help_page.h"

namespace app {

namespace {

bool IsSectionName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

// Where the text after the page's "<head>" tag starts, or 0.
std::size_t AfterHead(const std::string& page) {
  // Tries each "<" in turn. For "<head><title>" the closing ">" is at 5, so the result is 6.
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    if (at + 5 > page.size()) break;
    bool head = true;
    for (std::size_t i = 0; i < 4 && head; ++i) {
      char c = page[at + 1 + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      head = c == "head"[i];
    }
    const char next = page[at + 5];
    // The character after the name must end it, or "<header>" would match too.
    if (!head || (next != '>' && next != ' ' && next != '\t' && next != '\r' && next != '\n')) continue;
    const std::size_t close = page.find('>', at + 5);
    return close == std::string::npos ? 0 : close + 1;
  }
  return 0;
}

}  // namespace

std::string HelpPageCopy(const std::string& page, const std::string& anchor) {
  const std::string section = anchor.empty() || anchor[0] != '#' ? std::string() : anchor.substr(1);
  // The name is pasted into a quoted attribute, where a quote or ">" would break the tag.
  if (!IsSectionName(section)) return page;
  std::string copy = page;
  copy.insert(AfterHead(page), "\n<meta http-equiv=\"refresh\" content=\"0; url=#" + section + "\">");
  return copy;
}

}  // namespace app
