// The help page as a file of its own, for a system browser when no browser control can show
// the page inside the help window.
#pragma once
#include <string>

namespace app {

// `page` with a jump to `anchor` ("#" + section, or empty): a refresh to the section right
// after the page's "<head>" (at its start when it has none). An anchor of anything but letters,
// digits, "-" and "_" adds nothing.
std::string HelpPageCopy(const std::string& page, const std::string& anchor);

}  // namespace app
