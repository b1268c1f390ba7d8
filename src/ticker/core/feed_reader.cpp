#include "ticker/core/feed_reader.h"

#include <cstddef>
#include <cstdint>
#include <utility>

#include "text/core/charset.h"
#include "text/core/text_fields.h"
#include "text/core/web_address.h"
#include "text/core/xml_scanner.h"

namespace ticker {

namespace {

using text::XmlToken;

// What a namespace means to the reader. Elements in no declared namespace count as the feed's.
enum class Family : std::uint8_t { Plain, Rss, Atom, Dc, Other };

enum class Role : std::uint8_t { None, Item, Title, DcTitle, Link, Guid };

enum class Markup : std::uint8_t { Plain, Html, Xhtml };

constexpr std::size_t kMaxDepth = 256;         // deeper elements are read as text
constexpr std::size_t kEndTagSearch = 64;      // how far up an end tag looks for its start
constexpr std::size_t kMaxNamespaces = 32;     // declarations kept; feeds use a handful
constexpr std::size_t kMaxFieldBytes = 16384;  // a headline or link longer than this is cut

Family FamilyOfUri(std::string_view uri) {
  if (uri == "http://www.w3.org/2005/Atom" || uri == "http://purl.org/atom/ns#") return Family::Atom;
  if (uri == "http://purl.org/rss/1.0/" || uri == "http://my.netscape.com/rdf/simple/0.9/" ||
      uri == "http://channel.netscape.com/rdf/simple/0.9/" || uri == "http://backend.userland.com/rss2" ||
      uri == "http://backend.userland.com/rss" || uri == "http://blogs.law.harvard.edu/tech/rss")
    return Family::Rss;
  if (uri == "http://purl.org/dc/elements/1.1/") return Family::Dc;
  return Family::Other;
}

// Feeds that use a prefix without declaring it mostly mean the usual one.
Family FamilyOfUndeclared(std::string_view prefix) {
  if (prefix.empty()) return Family::Plain;
  if (prefix == "atom") return Family::Atom;
  if (prefix == "rss") return Family::Rss;
  if (prefix == "dc") return Family::Dc;
  return Family::Other;
}

bool IsFeedFamily(Family f) { return f == Family::Plain || f == Family::Rss || f == Family::Atom; }

// Children of an item that hold titles or links of something else (a picture, a source, an
// author, the text) or whose start shows that an unclosed title or link has ended.
bool IsItemPart(std::string_view local) {
  static constexpr std::string_view kParts[] = {
      "author",   "category", "channel", "comments", "content", "contributor", "description", "enclosure",
      "entry",    "feed",     "guid",    "id",       "image",   "item",        "link",        "published",
      "pubDate",  "rights",   "source",  "summary",  "textInput", "textinput", "title",       "updated",
  };
  for (std::string_view part : kParts)
    if (local == part) return true;
  return false;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// True for the tags that break a line or a block ("<br>", "</p>"), which separate words;
// inline tags ("<b>", "<em>") do not.
bool BreaksWords(const std::string& html, std::size_t nameStart) {
  static constexpr std::string_view kBreaking[] = {"br", "p", "div", "li", "tr", "td", "h1", "h2", "h3", "h4", "hr"};
  std::size_t end = nameStart;
  while (end < html.size() && ((html[end] >= 'a' && html[end] <= 'z') || (html[end] >= 'A' && html[end] <= 'Z') ||
                               (html[end] >= '0' && html[end] <= '9')))
    ++end;
  const std::string_view name(html.data() + nameStart, end - nameStart);
  for (std::string_view b : kBreaking)
    if (EqualsNoCase(name, b)) return true;
  return false;
}

// Removes HTML tags: "<" followed by a letter, "/", "!" or "?" up to the next ">". A "<" that
// starts no tag stays ("a < b").
std::string StripTags(const std::string& html) {
  std::string out;
  out.reserve(html.size());
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    const char next = i + 1 < html.size() ? html[i + 1] : '\0';
    const bool tag = c == '<' && ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' ||
                                  next == '!' || next == '?');
    if (!tag) {
      out += c;
      ++i;
      continue;
    }
    const std::size_t close = html.find('>', i + 1);
    if (close == std::string::npos) break;  // an unclosed tag at the end goes with the rest
    if (BreaksWords(html, next == '/' ? i + 2 : i + 1)) out += ' ';
    i = close + 1;
  }
  return out;
}

// HTML as text: tags gone, then its references decoded.
std::string HtmlToText(const std::string& html) {
  std::string out;
  text::AppendDecoded(out, StripTags(html), text::Charset::Windows1252, true, text::TextForm::Headline);
  return out;
}

struct Open {
  std::string_view name;
  Role role = Role::None;
  bool blocker = false;
  std::uint16_t namespaces = 0;  // declarations in scope before this element
  std::uint16_t bases = 0;       // xml:base entries in scope before this element
};

struct Namespace {
  std::string_view prefix;
  Family family;
};

class FeedReader {
 public:
  FeedReader(std::string_view content, text::Charset charset, const std::string& feedUrl)
      : scanner_(content), charset_(charset) {
    bases_.push_back(feedUrl);
  }

  std::vector<FeedEntry> Read() {
    for (XmlToken token = scanner_.Next(); token.kind != XmlToken::End; token = scanner_.Next()) {
      switch (token.kind) {
        case XmlToken::StartTag: OnStart(token); break;
        case XmlToken::EndTag: OnEnd(token.name); break;
        case XmlToken::Text: OnText(token.text, false); break;
        case XmlToken::Cdata: OnText(token.text, true); break;
        case XmlToken::End: break;
      }
    }
    // A feed cut off: what was cut inside a field is lost, an item with its title is kept.
    capture_ = Role::None;
    while (!stack_.empty()) Pop();
    if (inItem_) EndItem();
    return std::move(entries_);
  }

 private:
  struct Attributes {
    std::string_view base, href, rel, type, mode, isPermaLink;
    bool hasHref = false;
  };

  Family Resolve(std::string_view prefix) const {
    for (std::size_t i = namespaces_.size(); i-- > 0;)
      if (namespaces_[i].prefix == prefix) return namespaces_[i].family;
    return FamilyOfUndeclared(prefix);
  }

  std::string DecodedAttribute(std::string_view raw) const {
    std::string out;
    text::AppendDecoded(out, raw, charset_, true, text::TextForm::Address);
    return text::CleanLink(out);
  }

  void OnStart(const XmlToken& token) {
    const std::size_t colon = token.name.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : token.name.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? token.name : token.name.substr(colon + 1);

    if (capture_ != Role::None) {
      if (markup_ == Markup::Xhtml || !(IsItemPart(local) || !prefix.empty())) {
        // Markup inside a title is part of it; an unknown element inside a plain title is taken
        // as a stray tag whose text belongs to the title.
        Push(token, Open{token.name});
        return;
      }
      // An item part starts: the title or link before it was not closed.
      while (stack_.size() > captureDepth_) Pop();
    }

    const std::uint16_t namespacesBefore = static_cast<std::uint16_t>(namespaces_.size());
    const std::uint16_t basesBefore = static_cast<std::uint16_t>(bases_.size());
    Attributes a;
    text::ForEachAttribute(token.attributes, [&](std::string_view name, std::string_view value) {
      if (name == "xmlns" || name.compare(0, 6, "xmlns:") == 0) {
        if (namespaces_.size() < kMaxNamespaces)
          namespaces_.push_back({name.size() > 6 ? name.substr(6) : std::string_view(), FamilyOfUri(value)});
      } else if (name == "xml:base") {
        a.base = value;
      } else if (name == "href") {
        a.href = value;
        a.hasHref = true;
      } else if (name == "rel") {
        a.rel = value;
      } else if (name == "type") {
        a.type = value;
      } else if (name == "mode") {
        a.mode = value;
      } else if (name == "isPermaLink") {
        a.isPermaLink = value;
      }
    });
    if (!a.base.empty() && bases_.size() < kMaxDepth) bases_.push_back(text::ResolveAddress(bases_.back(), DecodedAttribute(a.base)));

    const Family family = Resolve(prefix);
    const bool feedish = IsFeedFamily(family);
    Open open{token.name};
    open.namespaces = namespacesBefore;
    open.bases = basesBefore;

    if (feedish && (local == "item" || local == "entry")) {
      if (inItem_) {  // the previous item was not closed
        while (stack_.size() > itemDepth_) Pop();
        EndItem();
      }
      StartItem();
      open.role = Role::Item;
    } else if (inItem_ && blockers_ == 0) {
      if (feedish && local == "title" && title_.empty()) {
        open.role = Role::Title;
      } else if (family == Family::Dc && local == "title" && dcTitle_.empty()) {
        open.role = Role::DcTitle;
      } else if (feedish && local == "link") {
        if (a.hasHref) {
          const std::string href = DecodedAttribute(a.href);
          if (link_.empty() && !href.empty() && (a.rel.empty() || EqualsNoCase(a.rel, "alternate")))
            link_ = text::ResolveAddress(bases_.back(), href);
        } else if (link_.empty()) {
          open.role = Role::Link;
        }
      } else if (feedish && local == "guid" && guid_.empty()) {
        open.role = Role::Guid;
        guidPermaLink_ = !EqualsNoCase(a.isPermaLink, "false");
        guidSaysPermaLink_ = EqualsNoCase(a.isPermaLink, "true");
      } else if (!feedish || IsItemPart(local)) {
        open.blocker = true;
      }
    }

    if (token.selfClosing) {
      if (open.role == Role::Item) EndItem();
      namespaces_.resize(namespacesBefore);
      bases_.resize(basesBefore);
      return;
    }
    if (stack_.size() >= kMaxDepth) {
      if (open.role == Role::Item) inItem_ = false;
      namespaces_.resize(namespacesBefore);
      bases_.resize(basesBefore);
      return;
    }
    if (open.blocker) ++blockers_;
    if (open.role == Role::Item) itemDepth_ = stack_.size();
    if (open.role == Role::Title || open.role == Role::DcTitle || open.role == Role::Link || open.role == Role::Guid) {
      capture_ = open.role;
      captureDepth_ = stack_.size();
      buffer_.clear();
      markup_ = Markup::Plain;
      if (open.role == Role::Title) {
        if (EqualsNoCase(a.type, "html") || EqualsNoCase(a.type, "text/html") || EqualsNoCase(a.mode, "escaped"))
          markup_ = Markup::Html;
        else if (EqualsNoCase(a.type, "xhtml") || EqualsNoCase(a.type, "application/xhtml+xml") ||
                 EqualsNoCase(a.mode, "xml"))
          markup_ = Markup::Xhtml;
      }
    }
    stack_.push_back(open);
  }

  // An element inside a title: kept on the stack only so that its end tag finds it.
  void Push(const XmlToken& token, Open open) {
    open.namespaces = static_cast<std::uint16_t>(namespaces_.size());
    open.bases = static_cast<std::uint16_t>(bases_.size());
    if (!token.selfClosing && stack_.size() < kMaxDepth) stack_.push_back(open);
  }

  void OnEnd(std::string_view name) {
    const std::size_t lowest = stack_.size() > kEndTagSearch ? stack_.size() - kEndTagSearch : 0;
    for (std::size_t i = stack_.size(); i-- > lowest;) {
      if (stack_[i].name != name) continue;
      while (stack_.size() > i) Pop();
      return;
    }
    // An end tag that closes nothing open is ignored.
  }

  void Pop() {
    const Open open = stack_.back();
    stack_.pop_back();
    if (capture_ != Role::None && stack_.size() == captureDepth_) FinishCapture();
    if (open.blocker) --blockers_;
    if (open.role == Role::Item) EndItem();
    namespaces_.resize(open.namespaces);
    bases_.resize(open.bases);
  }

  void OnText(std::string_view raw, bool cdata) {
    if (capture_ == Role::None || buffer_.size() > kMaxFieldBytes) return;
    if (capture_ == Role::Link || capture_ == Role::Guid) {
      text::AppendDecoded(buffer_, raw, charset_, !cdata, text::TextForm::Address);
      return;
    }
    if (cdata && markup_ == Markup::Plain) {
      // Feeds put HTML into CDATA titles ("<![CDATA[Tom &amp; Jerry]]>"): read it as HTML.
      std::string html;
      text::AppendDecoded(html, raw, charset_, false, text::TextForm::Headline);
      buffer_ += HtmlToText(html);
      return;
    }
    text::AppendDecoded(buffer_, raw, charset_, !cdata, text::TextForm::Headline);
  }

  void FinishCapture() {
    const Role role = capture_;
    capture_ = Role::None;
    if (buffer_.size() > kMaxFieldBytes) buffer_.resize(kMaxFieldBytes);
    switch (role) {
      case Role::Title:
      case Role::DcTitle: {
        std::string& field = role == Role::Title ? title_ : dcTitle_;
        field = text::CollapseWhitespace(markup_ == Markup::Html ? HtmlToText(buffer_) : buffer_);
        break;
      }
      case Role::Link: {
        const std::string link = text::CleanLink(buffer_);
        if (!link.empty()) link_ = text::ResolveAddress(bases_.back(), link);
        break;
      }
      case Role::Guid:
        guid_ = text::CleanLink(buffer_);
        if (!guid_.empty()) guidBase_ = bases_.back();
        break;
      default: break;
    }
  }

  void StartItem() {
    inItem_ = true;
    title_.clear();
    dcTitle_.clear();
    link_.clear();
    guid_.clear();
    guidPermaLink_ = guidSaysPermaLink_ = false;
  }

  // Called when the item's element closes, when the next item starts and at the end; only the
  // first call after StartItem counts.
  void EndItem() {
    if (!inItem_) return;
    inItem_ = false;
    FeedEntry entry;
    entry.title = title_.empty() ? dcTitle_ : title_;
    if (entry.title.empty()) return;
    entry.link = link_;
    // A guid is a permalink unless it says otherwise; one that does not say so must look like
    // a web address, since many feeds forget the attribute on their article numbers.
    if (entry.link.empty() && !guid_.empty() && guidPermaLink_ &&
        (guidSaysPermaLink_ || text::IsWebAddress(guid_)))
      entry.link = text::ResolveAddress(guidBase_, guid_);
    entries_.push_back(std::move(entry));
  }

  text::XmlScanner scanner_;
  text::Charset charset_;
  std::vector<Open> stack_;
  std::vector<Namespace> namespaces_;
  std::vector<std::string> bases_;
  std::vector<FeedEntry> entries_;

  bool inItem_ = false;
  std::size_t itemDepth_ = 0;
  int blockers_ = 0;
  std::string title_, dcTitle_, link_, guid_, guidBase_;
  bool guidPermaLink_ = false;
  bool guidSaysPermaLink_ = false;

  Role capture_ = Role::None;
  std::size_t captureDepth_ = 0;
  Markup markup_ = Markup::Plain;
  std::string buffer_;
};

}  // namespace

std::vector<FeedEntry> ReadFeed(std::string_view content, std::string_view contentType, const std::string& feedUrl) {
  const text::DetectedCharset detected = text::DetectCharset(content, contentType);
  content.remove_prefix(detected.bomLength);
  if (detected.charset == text::Charset::Utf16Le || detected.charset == text::Charset::Utf16Be) {
    const std::string utf8 = text::Utf16ToUtf8(content, detected.charset == text::Charset::Utf16Be);
    return FeedReader(utf8, text::Charset::Utf8, feedUrl).Read();
  }
  return FeedReader(content, detected.charset, feedUrl).Read();
}

}  // namespace ticker
