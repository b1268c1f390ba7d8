// URL form encoding ("application/x-www-form-urlencoded") of Windows-1252 bytes, and the
// splitting of a query string into name/value pairs.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace text {

// A space becomes "+"; letters, digits and "*+-./_" stay; every other byte becomes "%" and two
// upper-case hex digits. Example: "a b&c=d/ä" gives "a+b%26c%3Dd/%E4".
std::string UrlFormEncode(const char* bytes, std::size_t length);
std::string UrlFormEncode(const std::string& bytes);
// The same appended to `out`.
void AppendUrlFormEncoded(std::string& out, const char* bytes, std::size_t length);

// "+" becomes a space, "%%" a "%", "%" and two hex digits that byte (a non-hex digit counts as
// 0); a "%" with fewer than two characters after it stays as it is. The result may hold zeros.
std::string UrlFormDecode(const std::string& text);

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

// Appends a pair for every "&"-separated part with an "=" (name before the first "=", value
// after it, form-decoded when `decode`); returns the number of pairs added.
int ParseQuery(const std::string& text, bool decode, QueryPairs& pairs);

}  // namespace text
