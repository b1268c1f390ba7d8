// Rules of the ticker pages that need no window: the address history, the countdown text, the
// "Hinzu" rule, the recommendation address and the "flurrix:" link actions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ticker {

// Inserts `entry` at the top unless an entry of `list` already begins with it (letter case
// ignored) or it is empty; true when it was inserted.
bool InsertAtTop(std::vector<std::string>& list, const std::string& entry);

// The address box's list, top first: "http://www.", "#default", "#nur eigene" and the stored
// address inserted at the top one after the other, then the history values by the rule above.
std::vector<std::string> AddressList(const std::string& storedUrl, const std::vector<std::string>& history);

// Index of the first entry that begins with `text` (letter case ignored), or -1.
int FirstBeginningWith(const std::vector<std::string>& list, const std::string& text);

// "%02d:%02d:%02d" of hours, minutes and seconds, each modulo 60.
std::string CountdownText(std::int64_t remaining);
// Seconds left before the automatic update: hours * 3600 - (now - lastUpdate).
std::int64_t RemainingSeconds(int hours, std::int64_t lastUpdate, std::int64_t now);

// An own source address that "Hinzu" accepts: longer than 8 characters, a web address.
bool IsAddableAddress(const std::string& address);

// An own source name the loader can use: it names the source's local copy (name + ".txt").
bool IsAddableSourceName(const std::string& name);

// What "Hinzu" says about a name that IsAddableSourceName refuses.
std::string RefusedSourceNameText(const std::string& name);

// True when the feed reader finds at least one item in `body`, as the loader will read an own
// source: RSS 0.9x to 2.0, RDF and Atom, in any letter case the formats allow.
bool IsFeedWithItems(const std::string& body, const std::string& contentType, const std::string& address);

// The maker's contact page recommending an own source.
std::string RecommendAddress(const std::string& makerSite, const std::string& name, const std::string& address);

struct LinkAction {
  bool handled = false;   // there was a pair named exactly "aktion"
  std::string action;     // its value, lower-cased
  std::string title;
  std::string url;
};

// One double quote at the end and one at the start go; the rest is split at "&" into
// form-decoded pairs. "aktion" must follow an "&": the first pair's name holds the scheme.
LinkAction ParseLinkAction(const std::string& text);

}  // namespace ticker
