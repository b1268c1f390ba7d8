// The one check for addresses that came from outside (settings, feeds, packages, links) before
// anything hands them to the shell: only web addresses may be opened.
#pragma once
#include <string>

namespace text {

// True when `address` starts with "http://" or "https://" in any letter case and names a host
// after the scheme. Leading blanks are not skipped: the shell would not skip them either.
bool IsWebAddress(const std::string& address);

}  // namespace text
