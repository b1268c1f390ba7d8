// The one check for addresses that came from outside (settings, feeds, packages, links) before
// anything hands them to the shell: only web addresses may be opened.
#pragma once
#include <string>
#include <string_view>

namespace text {

// True when `address` starts with "http://" or "https://" in any letter case, names a host of
// valid characters (a name, or a bracketed IPv6 address, with an optional port) and holds no
// blank, double quote, control byte or backslash anywhere. Leading blanks are not skipped: the
// shell would not skip them either.
bool IsWebAddress(const std::string& address);

// A link as a feed or page holds it, made safe to store and open: blanks at both ends go,
// control bytes inside go, blanks, double quotes and backslashes inside are percent-encoded,
// and so is every byte beyond ASCII (a well-formed UTF-8 sequence as it is, any other byte read
// as Windows-1252 and encoded as UTF-8).
std::string CleanLink(std::string_view raw);

// `reference` read relative to the absolute address `base`, as a browser follows a link: a
// reference with its own scheme stays as it is, "//host/x", "/x", "?q", "#f" and "x/../y" take
// what they lack from `base`. When `base` is no absolute address, `reference` is returned.
std::string ResolveAddress(const std::string& base, const std::string& reference);

}  // namespace text
