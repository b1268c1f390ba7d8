#include "ticker/core/feed_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "text/core/base64.h"
#include "text/core/charset.h"
#include "text/core/text_fields.h"
#include "text/core/web_address.h"
#include "text/core/xml_scanner.h"
#include "ticker/core/json_feed.h"

namespace ticker {

namespace {

using text::XmlToken;

// What a namespace means to the reader. Elements in no declared namespace count as the feed's.
enum class Family : std::uint8_t { Plain, Rss, Atom, Dc, Other };

enum class Role : std::uint8_t { None, Item, Title, DcTitle, Link, Guid, Id };

enum class Markup : std::uint8_t { Plain, Html, Xhtml };

constexpr std::size_t kMaxDepth = 256;         // deeper elements are read as text
constexpr std::size_t kEndTagSearch = 64;      // how far up an end tag looks for its start
constexpr std::size_t kMaxNamespaces = 32;     // declarations kept; feeds use a handful
constexpr std::size_t kMaxFieldBytes = 16384;  // a headline, link or base longer than this is cut
// Raw text decoded for a field before it is cut: enough for kMaxFieldBytes of output even where
// references and markup take many bytes per character, never a whole huge text.
constexpr std::size_t kMaxRawPerField = 8 * kMaxFieldBytes;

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

// Children of an item that hold titles or links of something else (a picture, a source, an
// author, the text) or whose start shows that an unclosed title or link has ended.
bool IsItemPart(std::string_view local) {
  static constexpr std::string_view kParts[] = {
      "author",   "category", "channel", "comments", "content", "contributor", "description", "enclosure",
      "entry",    "feed",     "guid",    "id",       "image",   "item",        "link",        "published",
      "pubDate",  "rights",   "source",  "summary",  "textInput", "textinput", "title",       "updated",
  };
  for (std::string_view part : kParts)
    if (EqualsNoCase(local, part)) return true;
  return false;
}

// Elements whose text is program or style, never words of a headline.
bool IsHiddenText(std::string_view local) { return EqualsNoCase(local, "script") || EqualsNoCase(local, "style"); }

// True for the tags that break a line or a block ("<br>", "</p>"), which separate words;
// inline tags ("<b>", "<em>") do not.
bool BreaksWords(std::string_view name) {
  static constexpr std::string_view kBreaking[] = {"br", "p", "div", "li", "tr", "td", "h1", "h2", "h3", "h4", "hr"};
  for (std::string_view b : kBreaking)
    if (EqualsNoCase(name, b)) return true;
  return false;
}

// The name of the tag whose "<" (or "</") ends right before `nameStart`.
std::string_view TagName(const std::string& html, std::size_t nameStart) {
  std::size_t end = nameStart;
  while (end < html.size() && ((html[end] >= 'a' && html[end] <= 'z') || (html[end] >= 'A' && html[end] <= 'Z') ||
                               (html[end] >= '0' && html[end] <= '9')))
    ++end;
  return std::string_view(html.data() + nameStart, end - nameStart);
}

// Where the text of a script or style element that starts at `from` ends: after its end tag
// ("</script>" in any case), or at the end of `html` when it has none.
std::size_t EndOfHiddenText(const std::string& html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string::npos; at = html.find("</", at + 2)) {
    if (!EqualsNoCase(TagName(html, at + 2), name)) continue;
    const std::size_t close = html.find('>', at + 2);
    return close == std::string::npos ? html.size() : close + 1;
  }
  return html.size();
}

// Removes HTML tags: "<" followed by a letter, "/", "!" or "?" up to the next ">". A "<" that
// starts no tag stays ("a < b"). Script and style elements go with their text.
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
    const std::string_view name = TagName(html, next == '/' ? i + 2 : i + 1);
    if (BreaksWords(name)) out += ' ';
    i = close + 1;
    if (next != '/' && IsHiddenText(name) && html[close - 1] != '/') i = EndOfHiddenText(html, i, name);
  }
  return out;
}

// HTML as text: tags gone, then its references decoded.
std::string HtmlToText(const std::string& html) {
  std::string out;
  text::AppendDecoded(out, StripTags(html), text::Charset::Utf8, true, text::TextForm::Unicode);
  return out;
}

struct Open {
  std::string_view name;
  Role role = Role::None;
  bool blocker = false;
  bool hidden = false;           // a script or style element inside a title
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
        Open inner{token.name};
        inner.hidden = IsHiddenText(local);
        Push(token, inner);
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
      } else if (EqualsNoCase(name, "href")) {
        a.href = value;
        a.hasHref = true;
      } else if (EqualsNoCase(name, "rel")) {
        a.rel = value;
      } else if (EqualsNoCase(name, "type")) {
        a.type = value;
      } else if (EqualsNoCase(name, "mode")) {
        a.mode = value;
      } else if (EqualsNoCase(name, "isPermaLink")) {
        a.isPermaLink = value;
      }
    });
    // A base longer than a field is passed over, so that nested relative bases cannot make each
    // level hold a longer copy than the one before.
    if (!a.base.empty() && a.base.size() <= kMaxFieldBytes && bases_.size() < kMaxDepth) {
      std::string base = text::ResolveAddress(bases_.back(), DecodedAttribute(a.base));
      if (base.size() <= kMaxFieldBytes) bases_.push_back(std::move(base));
    }

    const Family family = Resolve(prefix);
    const bool feedish = IsFeedFamily(family);
    Open open{token.name};
    open.namespaces = namespacesBefore;
    open.bases = basesBefore;

    // The formats give no meaning to letter case in these names, and feeds written in capitals
    // exist ("<ITEM>"), so they compare without it.
    if (feedish && (EqualsNoCase(local, "item") || EqualsNoCase(local, "entry"))) {
      if (inItem_) {  // the previous item was not closed
        while (stack_.size() > itemDepth_) Pop();
        EndItem();
      }
      StartItem();
      open.role = Role::Item;
    } else if (inItem_ && blockers_ == 0) {
      if (feedish && EqualsNoCase(local, "title") && title_.empty()) {
        open.role = Role::Title;
      } else if (family == Family::Dc && EqualsNoCase(local, "title") && dcTitle_.empty()) {
        open.role = Role::DcTitle;
      } else if (feedish && EqualsNoCase(local, "link")) {
        if (a.hasHref) {
          const std::string href = DecodedAttribute(a.href);
          if (!href.empty() && (a.rel.empty() || EqualsNoCase(a.rel, "alternate")))
            TakeLink(text::ResolveAddress(bases_.back(), href));
        } else if (!linkIsWeb_) {
          open.role = Role::Link;
        }
      } else if (feedish && EqualsNoCase(local, "id") && id_.empty()) {
        open.role = Role::Id;
      } else if (feedish && EqualsNoCase(local, "guid") && guid_.empty()) {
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
    if (open.role == Role::Title || open.role == Role::DcTitle || open.role == Role::Link || open.role == Role::Guid ||
        open.role == Role::Id) {
      capture_ = open.role;
      captureDepth_ = stack_.size();
      buffer_.clear();
      markup_ = Markup::Plain;
      base64_ = false;
      if (open.role == Role::Title) {
        // Atom 0.3: the title's bytes in base64, HTML when its type says so.
        base64_ = EqualsNoCase(a.mode, "base64");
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
    if (token.selfClosing || stack_.size() >= kMaxDepth) return;
    if (open.hidden) ++hidden_;
    stack_.push_back(open);
  }

  void OnEnd(std::string_view name) {
    const std::size_t lowest = stack_.size() > kEndTagSearch ? stack_.size() - kEndTagSearch : 0;
    for (std::size_t i = stack_.size(); i-- > lowest;) {
      if (!EqualsNoCase(stack_[i].name, name)) continue;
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
    if (open.hidden) --hidden_;
    if (open.role == Role::Item) EndItem();
    namespaces_.resize(open.namespaces);
    bases_.resize(open.bases);
  }

  void OnText(std::string_view raw, bool cdata) {
    if (capture_ == Role::None || buffer_.size() > kMaxFieldBytes || hidden_ > 0) return;
    // A huge text is cut before it is decoded: only its start can reach the field.
    if (base64_) {
      const std::size_t room = kMaxRawPerField - std::min(kMaxRawPerField, base64Raw_.size());
      base64Raw_.append(raw.substr(0, room));
      return;
    }
    raw = raw.substr(0, kMaxRawPerField);
    if (capture_ == Role::Link || capture_ == Role::Guid || capture_ == Role::Id) {
      text::AppendDecoded(buffer_, raw, charset_, !cdata, text::TextForm::Address);
      return;
    }
    if (cdata && markup_ == Markup::Plain) {
      // Feeds put HTML into CDATA titles ("<![CDATA[Tom &amp; Jerry]]>"): read it as HTML.
      std::string html;
      text::AppendDecoded(html, raw, charset_, false, text::TextForm::Unicode);
      buffer_ += HtmlToText(html);
      return;
    }
    text::AppendDecoded(buffer_, raw, charset_, !cdata, text::TextForm::Unicode);
  }

  void FinishCapture() {
    const Role role = capture_;
    capture_ = Role::None;
    if (base64_) {
      // The decoded bytes are text in the feed's charset, markup and references only in HTML.
      base64_ = false;
      buffer_.clear();
      text::AppendDecoded(buffer_, text::DecodeBase64(base64Raw_), charset_, false, text::TextForm::Unicode);
      base64Raw_.clear();
    }
    text::CutUtf8(buffer_, kMaxFieldBytes);
    switch (role) {
      case Role::Title:
      case Role::DcTitle: {
        std::string& field = role == Role::Title ? title_ : dcTitle_;
        field = text::CollapseWhitespace(markup_ == Markup::Html ? HtmlToText(buffer_) : buffer_);
        break;
      }
      case Role::Link: {
        const std::string link = text::CleanLink(buffer_);
        if (!link.empty()) TakeLink(text::ResolveAddress(bases_.back(), link));
        break;
      }
      case Role::Id: {
        const std::string id = text::CleanLink(buffer_);
        if (!id.empty()) id_ = text::ResolveAddress(bases_.back(), id);
        break;
      }
      case Role::Guid:
        guid_ = text::CleanLink(buffer_);
        if (!guid_.empty()) guidBase_ = bases_.back();
        break;
      default: break;
    }
  }

  // The first web link of an item counts; a link that is no web address (gemini:, a relative one
  // without a base) is kept only until a web link comes.
  void TakeLink(std::string link) {
    if (linkIsWeb_ || link.empty()) return;
    if (text::IsWebAddress(link)) {
      link_ = std::move(link);
      linkIsWeb_ = true;
    } else if (link_.empty()) {
      link_ = std::move(link);
    }
  }

  void StartItem() {
    inItem_ = true;
    title_.clear();
    dcTitle_.clear();
    link_.clear();
    linkIsWeb_ = false;
    id_.clear();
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
    // A web link first; then a guid that is a permalink (it is unless it says otherwise, and
    // one that does not say so must look like a web address, since many feeds forget the
    // attribute on their article numbers); then an Atom id that is a web address; then a link
    // that is none.
    if (linkIsWeb_) {
      entry.link = link_;
    } else if (!guid_.empty() && guidPermaLink_ && (guidSaysPermaLink_ || text::IsWebAddress(guid_))) {
      entry.link = text::ResolveAddress(guidBase_, guid_);
    } else if (text::IsWebAddress(id_)) {
      entry.link = id_;
    } else {
      entry.link = link_;
    }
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
  std::string title_, dcTitle_, link_, id_, guid_, guidBase_;
  bool linkIsWeb_ = false;  // link_ is a web address; a link that is none stays only until one comes
  bool guidPermaLink_ = false;
  bool guidSaysPermaLink_ = false;

  Role capture_ = Role::None;
  std::size_t captureDepth_ = 0;
  Markup markup_ = Markup::Plain;
  bool base64_ = false;
  int hidden_ = 0;  // script and style elements open inside the title
  std::string buffer_, base64Raw_;
};

}  // namespace

std::vector<FeedEntry> ReadFeed(std::string_view content, std::string_view contentType, const std::string& feedUrl) {
  if (LooksLikeJson(content)) return ReadJsonFeed(content, feedUrl);
  const text::DetectedCharset detected = text::DetectCharset(content, contentType);
  content.remove_prefix(detected.bomLength);
  if (detected.charset == text::Charset::Utf16Le || detected.charset == text::Charset::Utf16Be) {
    const std::string utf8 = text::Utf16ToUtf8(content, detected.charset == text::Charset::Utf16Be);
    return FeedReader(utf8, text::Charset::Utf8, feedUrl).Read();
  }
  return FeedReader(content, detected.charset, feedUrl).Read();
}

}  // namespace ticker
