// The HTML info page that goes with a package. The friend's browser reads it, so the sender's
// texts are escaped and the homepage becomes a link only when it is a web address.
#pragma once
#include <string>

namespace package {

struct InfoTexts {
  std::string customised;  // the dialog's line "Dieses Programm ist individuell verändert ..."
  std::string makerSite;   // the maker's web address
  std::string programName;
  std::string name;
  std::string homepage;
  std::string theme;
  std::string message;
};

// "&", "<", ">" and '"' as character references.
std::string HtmlEscape(const std::string& text);

std::string BuildInfoPage(const InfoTexts& texts);

}  // namespace package
