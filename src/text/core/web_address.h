// The one check for addresses that came from outside (settings, feeds, packages, links) before
// anything hands them to the shell: only web addresses may be opened.
#pragma once
#include <string>

namespace text {

// True when `address` starts with "http://" or "https://" in any letter case and names a host
// after the scheme. Leading blanks are not skipped: the shell would not skip them either.
bool IsWebAddress(const std::string& address);

// `reference` read relative to the absolute address `base`, as a browser follows a link: a
// reference with its own scheme stays as it is, "//host/x", "/x", "?q", "#f" and "x/../y" take
// what they lack from `base`. When `base` is no absolute address, `reference` is returned.
std::string ResolveAddress(const std::string& base, const std::string& reference);

}  // namespace text
