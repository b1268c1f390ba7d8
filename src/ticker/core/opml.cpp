/*
 * Turns an OPML text into new own sources and own sources back into OPML. An import takes two
 * steps: ReadOpml scans the markup into a flat list of feeds, then PlanOpmlImport drops duplicate
 * addresses and gives the remaining feeds unique names, leaving the existing sources untouched.
 * ImportSummary words the result, where the skipped count is the sum of both steps. WriteOpml goes
 * the other way and writes the attributes that ReadOpml looks for. The functions share no state,
 * so the caller passes the document on and stores the added sources.
 */
#include "ticker/core/opml.h"

#include <cstdio>
#include <set>

#include "net/core/http_date.h"
#include "text/core/best_fit_1252.h"
#include "text/core/charset.h"
#include "text/core/text_fields.h"
#include "text/core/trim.h"
#include "text/core/web_address.h"
#include "text/core/xml_scanner.h"
#include "ticker/core/file_names.h"

namespace ticker {

namespace {

constexpr std::size_t kMaxNameBytes = 128;  // what the name edit of the page takes

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string text) {
  for (char& c : text) c = Lower(c);
  return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The element's name without a namespace prefix.
std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// A title as the name of an own source: it also names the local copy "Temp\<name>.txt" and a
// registry value, so what a file name cannot hold becomes a blank.
std::string NameFromTitle(const std::string& title) {
  std::string name;
  for (char c : title) {
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative, fall below
    // 0x20 and turn into blanks.
    const unsigned char u = static_cast<unsigned char>(c);
    const bool bad = u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
                     c == '"' || c == '<' || c == '>' || c == '|' || c == '=';
    name += bad ? ' ' : c;
  }
  name = text::CollapseWhitespace(name);
  // The cut comes before the trailing blanks and dots are removed, because cutting at 128 bytes
  // can itself leave one at the end. A title of nothing but such characters ends up empty.
  if (name.size() > kMaxNameBytes) name.resize(kMaxNameBytes);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  // An empty result tells PlanOpmlImport to make up a "News-" name instead.
  if (!IsSafeFileName(name) || !IsSafeFileName(name + ".txt")) return std::string();
  return name;
}

// Text for an XML attribute in UTF-8: the five special characters escaped, controls dropped.
void AppendAttribute(std::string& out, const std::string& cp1252) {
  for (char c : cp1252) {
    const unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // An XML parser turns a literal tab in an attribute into a blank; the character reference
      // keeps it a tab.
      case '\t': out += "&#9;"; break;
      default:
        // This break only leaves the switch, so the control character, line breaks included, is
        // dropped and the loop goes on.
        if (u < 0x20 || u == 0x7F) break;
        if (u < 0x80) out += c;
        else text::AppendUtf8(out, text::CodePointOf1252(u));
    }
  }
}

}  // namespace

std::string ComparableAddress(const std::string& address) {
  const std::string trimmed = text::Trim(address);
  const std::size_t scheme = trimmed.find("://");
  if (scheme == std::string::npos) return trimmed;
  const std::size_t hostEnd = trimmed.find_first_of("/?#", scheme + 3);
  std::string out = LowerCase(trimmed.substr(0, hostEnd == std::string::npos ? trimmed.size() : hostEnd));
  if (hostEnd != std::string::npos && !(hostEnd + 1 == trimmed.size() && trimmed[hostEnd] == '/'))
    out += trimmed.substr(hostEnd);
  return out;
}

OpmlDocument ReadOpml(std::string_view content) {
  OpmlDocument document;
  const text::DetectedCharset detected = text::DetectCharset(content, std::string_view());
  content.remove_prefix(detected.bomLength);
  // Stands outside the if because `content`, and with it the scanner, may go on to view this
  // buffer until the loop ends.
  std::string converted;
  text::Charset charset = detected.charset;
  if (charset == text::Charset::Utf16Le || charset == text::Charset::Utf16Be) {
    converted = text::Utf16ToUtf8(content, charset == text::Charset::Utf16Be);
    content = converted;
    // The bytes are UTF-8 from here on; with the old value AppendDecoded would decode them as
    // UTF-16 a second time.
    charset = text::Charset::Utf8;
  }
  text::XmlScanner scanner(content);
  // Only start tags count and depth is not tracked, which is what flattens the folders. An outline
  // is taken even if no opml element came before it; isOpml merely reports that, and the caller
  // decides what it means.
  for (text::XmlToken token = scanner.Next(); token.kind != text::XmlToken::End; token = scanner.Next()) {
    if (token.kind != text::XmlToken::StartTag) continue;
    const std::string_view local = LocalName(token.name);
    if (EqualsNoCase(local, "opml")) {
      document.isOpml = true;
      continue;
    }
    if (!EqualsNoCase(local, "outline")) continue;
    std::string_view xmlUrl, title, label;
    bool hasUrl = false;
    text::ForEachAttribute(token.attributes, [&](std::string_view name, std::string_view value) {
      // The first xmlUrl wins, while for title and text the last one does. hasUrl is set even for
      // an empty value, so such an outline goes on to the address check instead of passing for a
      // folder.
      if (EqualsNoCase(name, "xmlUrl")) {
        if (!hasUrl) xmlUrl = value;
        hasUrl = true;
      } else if (EqualsNoCase(name, "title")) {
        title = value;
      } else if (EqualsNoCase(name, "text")) {
        label = value;
      }
    });
    if (!hasUrl) continue;  // a folder, or an outline of something else
    OpmlFeed feed;
    std::string address;
    text::AppendDecoded(address, xmlUrl, charset, true, text::TextForm::Address);
    // Control characters go before the trim and the check, so that an address wrapped over two
    // lines in the file is joined again and the text checked below is the text stored.
    for (char c : address)
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) feed.address += c;
    feed.address = text::Trim(feed.address);
    // Blanks inside are escaped, as a browser does with a typed address.
    for (std::size_t at = feed.address.find(' '); at != std::string::npos; at = feed.address.find(' ', at))
      feed.address.replace(at, 1, "%20");
    if (!text::IsWebAddress(feed.address)) {
      ++document.skipped;
      continue;
    }
    std::string name;
    text::AppendDecoded(name, title, charset, true, text::TextForm::Headline);
    feed.title = text::CollapseWhitespace(name);
    if (feed.title.empty()) {
      // AppendDecoded adds to its target, so what a blank title left in `name` has to go before
      // the label is decoded.
      name.clear();
      text::AppendDecoded(name, label, charset, true, text::TextForm::Headline);
      feed.title = text::CollapseWhitespace(name);
    }
    document.feeds.push_back(std::move(feed));
  }
  return document;
}

// Both sets start with the existing sources and grow with the accepted feeds, so a feed is
// compared with the earlier ones of the same file too, and the first of several equal addresses is
// kept.
OpmlImport PlanOpmlImport(const OpmlDocument& document, const std::vector<OwnSource>& existing) {
  OpmlImport import;
  import.skipped = document.skipped;
  std::set<std::string> addresses, names;  // names compare without case, as registry values do
  for (const OwnSource& source : existing) {
    addresses.insert(ComparableAddress(source.address));
    names.insert(LowerCase(source.name));
  }
  // Fallback names count on from the number of existing sources: with three of them the first try
  // is "News-4", and the loop below moves on while a name is taken.
  int number = static_cast<int>(existing.size());
  for (const OpmlFeed& feed : document.feeds) {
    if (!addresses.insert(ComparableAddress(feed.address)).second) {
      ++import.skipped;
      continue;
    }
    // The name is settled only after the address was accepted, so a duplicate feed uses up neither
    // a name nor a number.
    std::string name = NameFromTitle(feed.title);
    if (!name.empty() && names.count(LowerCase(name)) != 0) {
      // The same title for another address: numbered, as a file manager does.
      const std::string stem = name.size() > kMaxNameBytes - 8 ? name.substr(0, kMaxNameBytes - 8) : name;
      // Starts empty so that the loop runs at least once. A second "Sport" becomes "Sport (2)", a
      // third "Sport (3)". The stem was cut to 120 bytes to leave 8 for the suffix, enough for
      // five digits, so the whole stays within kMaxNameBytes.
      std::string numbered;
      for (int n = 2; numbered.empty() || names.count(LowerCase(numbered)) != 0; ++n)
        numbered = text::Trim(stem) + " (" + std::to_string(n) + ")";
      name = numbered;
    }
    while (name.empty() || names.count(LowerCase(name)) != 0) name = "News-" + std::to_string(++number);
    names.insert(LowerCase(name));
    OwnSource source;
    source.name = name;
    source.address = feed.address;
    source.enabled = true;
    import.added.push_back(std::move(source));
  }
  return import;
}

std::string ImportSummary(const OpmlImport& import) {
  char text[96];
  // The fixed words and two numbers of at most 11 characters each stay well below the 96 bytes.
  std::snprintf(text, sizeof text, "%d Quellen übernommen, %d übersprungen", static_cast<int>(import.added.size()),
                import.skipped);
  return text;
}

std::string WriteOpml(const std::vector<OwnSource>& sources, const std::string& title, std::int64_t now) {
  int weekday = 0;
  // Also fills `weekday`, which FormatHttpDate needs below, so this call must come first.
  const net::CalendarTime created = net::CalendarFromSeconds(now, &weekday);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<opml version=\"2.0\">\r\n  <head>\r\n    <title>";
  AppendAttribute(out, title);
  out += "</title>\r\n    <dateCreated>" + net::FormatHttpDate(created, weekday) + "</dateCreated>\r\n  </head>\r\n  <body>\r\n";
  for (const OwnSource& source : sources) {
    // Sources without a web address are left out silently; ReadOpml would only count them as
    // skipped.
    if (!text::IsWebAddress(source.address)) continue;
    out += "    <outline type=\"rss\" text=\"";
    AppendAttribute(out, source.name);
    out += "\" title=\"";
    // The name is written twice because readers differ in which attribute they show; ReadOpml
    // prefers title and falls back on text.
    AppendAttribute(out, source.name);
    out += "\" xmlUrl=\"";
    AppendAttribute(out, source.address);
    out += "\"/>\r\n";
  }
  out += "  </body>\r\n</opml>\r\n";
  return out;
}

}  // namespace ticker
