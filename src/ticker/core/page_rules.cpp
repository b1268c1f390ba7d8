/*
 * Holds the decisions behind the ticker pages as functions that keep no state and touch no window.
 * The address list is built by AddressList, which passes history values through InsertAtTop, which
 * in turn asks FirstBeginningWith whether an entry is already covered. Other functions work out
 * and format the countdown, judge a new source by address, name and content, and build the
 * recommendation address. ParseLinkAction takes a clicked link's text apart into an action with
 * its title and url.
 */
#include "ticker/core/page_rules.h"

#include <cstdio>

#include "text/core/url_form.h"
#include "text/core/web_address.h"
#include "ticker/core/feed_reader.h"
#include "ticker/core/file_names.h"

namespace ticker {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

// An empty prefix fits every text, so FirstBeginningWith finds entry 0 of a filled list for it;
// InsertAtTop therefore tests for empty first.
bool BeginsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

}  // namespace

// The rule works one way only: with "abcd" in the list "abc" is refused, but "abcde" still goes
// in.
bool InsertAtTop(std::vector<std::string>& list, const std::string& entry) {
  if (entry.empty() || FirstBeginningWith(list, entry) >= 0) return false;
  list.insert(list.begin(), entry);
  return true;
}

std::vector<std::string> AddressList(const std::string& storedUrl, const std::vector<std::string>& history) {
  std::vector<std::string> list;
  // Each insert pushes the earlier ones down, so "#nur eigene" ends up above "#default". The
  // stored address then goes on top without the prefix rule, and the last accepted history value
  // ends up first.
  for (const char* fixed : {"http://www.", "#default", "#nur eigene"}) list.insert(list.begin(), fixed);
  if (!storedUrl.empty()) list.insert(list.begin(), storedUrl);
  for (const std::string& entry : history) InsertAtTop(list, entry);
  return list;
}

int FirstBeginningWith(const std::vector<std::string>& list, const std::string& text) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (BeginsWithNoCase(list[i], text)) return static_cast<int>(i);
  return -1;
}

std::string CountdownText(std::int64_t remaining) {
  char out[32];
  // Hours do not wrap at 24: 90061 seconds give "25:01:01".
  std::snprintf(out, sizeof out, "%02d:%02d:%02d", static_cast<int>(remaining / 3600 % 60),
                static_cast<int>(remaining / 60 % 60), static_cast<int>(remaining % 60));
  return out;
}

std::int64_t RemainingSeconds(int hours, std::int64_t lastUpdate, std::int64_t now) {
  // Widened before the multiplication, so that a large number of hours cannot overflow int. With 2
  // hours and 600 seconds gone, 6600 are left; zero or less means the update is due.
  return static_cast<std::int64_t>(hours) * 3600 - (now - lastUpdate);
}

bool IsAddableAddress(const std::string& address) { return address.size() > 8 && text::IsWebAddress(address); }

// NameFromTitle in opml.cpp makes the same two checks for imported titles; keep both in step.
bool IsAddableSourceName(const std::string& name) { return IsSafeFileName(name) && IsSafeFileName(name + ".txt"); }

std::string RefusedSourceNameText(const std::string& name) {
  return "Der Name \"" + name +
         "\" ist als Name einer Newsquelle nicht möglich.\nBitte ohne \\ / : * ? \" < > | und nicht CON, PRN, AUX, "
         "NUL, COM1 bis COM9 oder LPT1 bis LPT9, ohne Punkt oder Leerzeichen am Ende.";
}

bool IsFeedWithItems(const std::string& body, const std::string& contentType, const std::string& address) {
  return !ReadFeed(body, contentType, address).empty();
}

std::string RecommendAddress(const std::string& makerSite, const std::string& name, const std::string& address) {
  const std::string question =
      "Name:" + name + "\nUrl:" + address + "\nRubrik:" + address + "\nInfo:\n......\n......\n......\n";
  // Name and address appear only inside the encoded question, so an "&" in the address cannot
  // begin another parameter.
  return makerSite + "?seite=Kontakt&E-Mail=Optional&Betreff=Neue Nachrichtenquelle melden&title2=Newsquelle&" +
         "Ihre Frage=" + text::UrlFormEncode(question);
}

LinkAction ParseLinkAction(const std::string& text) {
  std::string rest = text;
  // The closing quote goes first; a text that is a single quote is empty after that, hence the
  // second empty test.
  if (!rest.empty() && rest.back() == '"') rest.pop_back();
  if (!rest.empty() && rest.front() == '"') rest.erase(0, 1);
  text::QueryPairs pairs;
  text::ParseQuery(rest, true, pairs);
  LinkAction action;
  for (const auto& [name, value] : pairs) {
    // The first "aktion" wins even with an empty value, whereas title and url take their first
    // value that is not empty. Names must match in letter case.
    if (name == "aktion" && !action.handled) {
      action.handled = true;
      action.action = LowerCase(value);
    } else if (name == "title" && action.title.empty()) {
      action.title = value;
    } else if (name == "url" && action.url.empty()) {
      action.url = value;
    }
  }
  return action;
}

}  // namespace ticker
