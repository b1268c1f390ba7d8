/*
 * Decides whether a downloaded text is itself a feed and, if not, collects the feeds that an HTML
 * page announces in its link tags. ProbeAddress tries the feed reader first and falls back to
 * FindFeedLinks, which settles the character set and hands the page to a PageScanner. That class
 * walks the tags once, front to back, so a base or meta tag affects just the links that come after
 * it. Links leave as absolute web addresses, without duplicates and in page order.
 */
#include "ticker/core/feed_discovery.h"

#include "text/core/charset.h"
#include "text/core/text_fields.h"
#include "text/core/web_address.h"
#include "text/core/xml_scanner.h"
#include "ticker/core/feed_reader.h"

namespace ticker {

namespace {

// Folds ASCII letters alone and ignores the locale, which is enough for the tag, attribute and
// type names compared here.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// "alternate" among the blank-separated words of a rel value.
bool HasAlternate(std::string_view rel) {
  std::size_t i = 0;
  while (i < rel.size()) {
    while (i < rel.size() && IsBlank(rel[i])) ++i;
    const std::size_t start = i;
    while (i < rel.size() && !IsBlank(rel[i])) ++i;
    // Trailing blanks yield an empty last word, which simply fails the comparison.
    if (EqualsNoCase(rel.substr(start, i - start), "alternate")) return true;
  }
  return false;
}

// The feed kind a type value names (parameters and blanks aside); false for any other type.
bool KindOfType(std::string_view type, FeedKind& kind) {
  // Parameters are cut off before the blanks are trimmed, so "application/rss+xml ; charset=utf-8"
  // still matches. On false, kind is left unset.
  const std::size_t semicolon = type.find(';');
  if (semicolon != std::string_view::npos) type = type.substr(0, semicolon);
  while (!type.empty() && IsBlank(type.front())) type.remove_prefix(1);
  while (!type.empty() && IsBlank(type.back())) type.remove_suffix(1);
  if (EqualsNoCase(type, "application/rss+xml") || EqualsNoCase(type, "application/rdf+xml")) {
    kind = FeedKind::kRss;
  } else if (EqualsNoCase(type, "application/atom+xml")) {
    kind = FeedKind::kAtom;
  } else if (EqualsNoCase(type, "application/feed+json")) {
    kind = FeedKind::kJson;
  } else {
    return false;
  }
  return true;
}

// Good for one Scan: it uses up the token scanner and moves the links out. The page is held as a
// view, so its text must stay alive until Scan returns.
class PageScanner {
 public:
  PageScanner(std::string_view page, text::Charset charset, bool charsetFixed, const std::string& pageUrl)
      : scanner_(page), charset_(charset), charsetFixed_(charsetFixed), base_(pageUrl) {}

  std::vector<FeedLink> Scan() {
    for (text::XmlToken token = scanner_.Next(); token.kind != text::XmlToken::End; token = scanner_.Next()) {
      if (!rawUntil_.empty()) {
        // Script and style content is no markup, whatever it looks like.
        if (token.kind == text::XmlToken::EndTag && EqualsNoCase(token.name, rawUntil_)) rawUntil_ = {};
        continue;
      }
      if (token.kind != text::XmlToken::StartTag) continue;
      if (EqualsNoCase(token.name, "script") || EqualsNoCase(token.name, "style")) {
        // rawUntil_ is a view, so it is given a literal that outlives the token. A self-closing
        // tag has no end tag to wait for; setting it there would swallow the rest of the page.
        if (!token.selfClosing) rawUntil_ = EqualsNoCase(token.name, "script") ? "script" : "style";
      } else if (EqualsNoCase(token.name, "link")) {
        OnLink(token.attributes);
        if (links_.size() >= kMaxFeedLinks) break;
      } else if (EqualsNoCase(token.name, "base")) {
        OnBase(token.attributes);
      } else if (EqualsNoCase(token.name, "meta")) {
        OnMeta(token.attributes);
      }
    }
    return std::move(links_);
  }

 private:
  std::string Decoded(std::string_view raw, text::TextForm form) const {
    // Uses the character set known at this moment, which an earlier meta tag may have changed.
    std::string out;
    text::AppendDecoded(out, raw, charset_, true, form);
    return out;
  }

  // An address attribute as browsers read it: blanks at the ends go, line breaks inside go,
  // blanks inside are escaped.
  std::string Address(std::string_view raw) const {
    // For example, " /my feed.xml " becomes "/my%20feed.xml". The cast to unsigned keeps bytes
    // from 0x80 up, which a signed char would make negative and so drop.
    std::string clean;
    for (char c : Decoded(raw, text::TextForm::Address))
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    const std::size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    std::string out;
    for (std::size_t i = first, last = clean.find_last_not_of(' '); i <= last; ++i)
      out += clean[i] == ' ' ? std::string("%20") : std::string(1, clean[i]);
    return out;
  }

  void OnLink(std::string_view attributes) {
    std::string_view rel, type, href, title;
    bool hasHref = false;
    text::ForEachAttribute(attributes, [&](std::string_view name, std::string_view value) {
      if (EqualsNoCase(name, "rel")) rel = value;
      else if (EqualsNoCase(name, "type")) type = value;
      else if (EqualsNoCase(name, "title")) title = value;
      else if (EqualsNoCase(name, "href") && !hasHref) {
        // The first href wins, whereas a repeated rel, type or title overwrites the earlier one.
        href = value;
        hasHref = true;
      }
    });
    FeedKind kind;
    if (!hasHref || !HasAlternate(rel) || !KindOfType(type, kind)) return;
    const std::string address = Address(href);
    if (address.empty()) return;
    FeedLink link;
    // Resolving comes before both checks: a relative href only becomes a web address here, and a
    // relative and an absolute spelling of the same feed then count as one. The first one found
    // keeps its title and kind.
    link.address = text::ResolveAddress(base_, address);
    if (!text::IsWebAddress(link.address)) return;
    for (const FeedLink& known : links_)
      if (known.address == link.address) return;
    link.title = text::CollapseWhitespace(Decoded(title, text::TextForm::Headline));
    link.kind = kind;
    links_.push_back(std::move(link));
  }

  // Only the first <base> counts, as in browsers.
  void OnBase(std::string_view attributes) {
    if (baseSeen_) return;
    text::ForEachAttribute(attributes, [&](std::string_view name, std::string_view value) {
      // The flag is set at the href, so a base tag without one leaves the next base tag its
      // chance. An empty href uses up that chance but keeps the page's own address as the base.
      if (baseSeen_ || !EqualsNoCase(name, "href")) return;
      baseSeen_ = true;
      const std::string address = Address(value);
      if (!address.empty()) base_ = text::ResolveAddress(base_, address);
    });
  }

  void OnMeta(std::string_view attributes) {
    if (charsetFixed_) return;
    std::string_view charsetValue, httpEquiv, content;
    text::ForEachAttribute(attributes, [&](std::string_view name, std::string_view value) {
      if (EqualsNoCase(name, "charset")) charsetValue = value;
      else if (EqualsNoCase(name, "http-equiv")) httpEquiv = value;
      else if (EqualsNoCase(name, "content")) content = value;
    });
    std::string named(charsetValue);
    // A charset attribute takes precedence over the http-equiv form. An unknown name fixes
    // nothing, so a later meta tag can still decide.
    if (named.empty() && EqualsNoCase(httpEquiv, "content-type")) named = text::CharsetParameter(content);
    text::Charset charset;
    // A page in UTF-16 is converted before the scan; a <meta> cannot make it so.
    if (!named.empty() && text::CharsetFromName(named, charset) && charset != text::Charset::Utf16Le &&
        charset != text::Charset::Utf16Be) {
      charset_ = charset;
      charsetFixed_ = true;
    }
  }

  text::XmlScanner scanner_;
  text::Charset charset_;
  bool charsetFixed_;
  std::string base_;
  bool baseSeen_ = false;
  std::string_view rawUntil_;
  std::vector<FeedLink> links_;
};

}  // namespace

std::vector<FeedLink> FindFeedLinks(std::string_view page, std::string_view contentType, const std::string& pageUrl) {
  const text::DetectedCharset detected = text::DetectCharset(page, contentType);
  page.remove_prefix(detected.bomLength);
  if (detected.charset == text::Charset::Utf16Le || detected.charset == text::Charset::Utf16Be) {
    // The converted text is a local that lives until Scan has returned; the links own their
    // strings, so nothing points into it afterwards. The charset is passed as fixed because the
    // bytes are now UTF-8, whatever a meta tag says.
    const std::string utf8 = text::Utf16ToUtf8(page, detected.charset == text::Charset::Utf16Be);
    return PageScanner(utf8, text::Charset::Utf8, true, pageUrl).Scan();
  }
  // A byte-order mark or the server's charset outrank the page's own <meta>.
  text::Charset named;
  // Only the success of the name lookup matters here; the set used is the detected one. Without a
  // mark or a recognised name it stays open to change by a meta tag.
  const bool fixed = detected.bomLength > 0 || text::CharsetFromName(text::CharsetParameter(contentType), named);
  return PageScanner(page, detected.charset, fixed, pageUrl).Scan();
}

}  // namespace ticker

namespace ticker {

// A text counts as a feed only when ReadFeed gets at least one entry from it. A feed without
// entries is therefore scanned for links like a page.
AddressProbe ProbeAddress(std::string_view body, std::string_view contentType, const std::string& url) {
  AddressProbe probe;
  probe.isFeed = !ReadFeed(body, contentType, url).empty();
  if (!probe.isFeed) probe.links = FindFeedLinks(body, contentType, url);
  return probe;
}

}  // namespace ticker
