/*
 * Splits a document into text, CDATA, start tag and end tag tokens, one for each call of Next,
 * with pos_ holding the place between calls. Comments, processing instructions and declarations
 * are skipped inside the loop. Broken input raises no error: a construct without its end runs to
 * the end of the document, and nothing checks that tags match. Character references in text and
 * attributes are passed on undecoded.
 */
#include "text/core/xml_scanner.h"

namespace text {

namespace {

bool IsNameStart(unsigned char c) {
  // Bytes from 0x80 up count as name characters, so a multibyte name stays in one piece.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

XmlToken XmlScanner::Next() {
  XmlToken token;
  const std::size_t n = doc_.size();
  while (pos_ < n) {
    const std::size_t start = pos_;
    if (doc_[start] != '<') {
      std::size_t lt = doc_.find('<', start);
      if (lt == std::string_view::npos) lt = n;
      pos_ = lt;
      token.kind = XmlToken::Text;
      token.text = doc_.substr(start, lt - start);
      return token;
    }
    const std::string_view rest = doc_.substr(start);
    if (rest.compare(0, 4, "<!--") == 0) {
      // A skipped comment still divides text: "a<!-- x -->b" comes out as two text tokens.
      const std::size_t close = doc_.find("-->", start + 4);
      pos_ = close == std::string_view::npos ? n : close + 3;
      continue;
    }
    // CDATA and comments must be recognised before the general "<!" case, which would end them at
    // the first ">".
    if (rest.compare(0, 9, "<![CDATA[") == 0) {
      const std::size_t close = doc_.find("]]>", start + 9);
      const std::size_t stop = close == std::string_view::npos ? n : close;
      pos_ = close == std::string_view::npos ? n : close + 3;
      token.kind = XmlToken::Cdata;
      token.text = doc_.substr(start + 9, stop - start - 9);
      return token;
    }
    if (rest.compare(0, 2, "<?") == 0) {
      const std::size_t close = doc_.find("?>", start + 2);
      pos_ = close == std::string_view::npos ? n : close + 2;
      continue;
    }
    if (rest.compare(0, 2, "<!") == 0) {
      // A declaration; one with an internal subset ("<!DOCTYPE x [ ... ]>") ends after its "]".
      std::size_t i = start + 2;
      while (i < n && doc_[i] != '>' && doc_[i] != '[') ++i;
      if (i < n && doc_[i] == '[') {
        const std::size_t close = doc_.find(']', i);
        i = close == std::string_view::npos ? n : doc_.find('>', close);
        if (i == std::string_view::npos) i = n;
      }
      pos_ = i < n ? i + 1 : n;
      continue;
    }
    const bool closing = rest.size() > 1 && rest[1] == '/';
    const std::size_t nameStart = start + (closing ? 2 : 1);
    if (nameStart >= n || !IsNameStart(static_cast<unsigned char>(doc_[nameStart]))) {
      // A "<" that starts no tag is text.
      std::size_t lt = doc_.find('<', start + 1);
      // The search starts one past this "<", so the scan moves on. "a < b" gives "a " and "< b" as
      // separate tokens.
      if (lt == std::string_view::npos) lt = n;
      pos_ = lt;
      token.kind = XmlToken::Text;
      token.text = doc_.substr(start, lt - start);
      return token;
    }
    std::size_t i = nameStart;
    while (i < n && IsNameChar(static_cast<unsigned char>(doc_[i]))) ++i;
    token.name = doc_.substr(nameStart, i - nameStart);
    // The tag ends at ">" outside quotes; a "<" (never valid inside a tag) ends it anywhere.
    const std::size_t attributesStart = i;
    char quote = 0;
    for (; i < n; ++i) {
      const char c = doc_[i];
      // pos_ then stays on this "<", and the next call reads it as new markup. An unclosed quote
      // therefore spoils one tag and not the rest of the document.
      if (c == '<') break;
      if (quote != 0) {
        // Only the quote character that opened the value closes it, so title="it's > 1" stays
        // whole.
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    std::size_t attributesEnd = i;
    pos_ = i < n && doc_[i] == '>' ? i + 1 : i;
    if (closing) {
      token.kind = XmlToken::EndTag;
      return token;
    }
    token.kind = XmlToken::StartTag;
    // In "<br/>" the name ends at 3 and the tag at 4, so the slash at 3 is cut off and the
    // attributes are empty.
    if (attributesEnd > attributesStart && doc_[attributesEnd - 1] == '/') {
      token.selfClosing = true;
      --attributesEnd;
    }
    token.attributes = doc_.substr(attributesStart, attributesEnd - attributesStart);
    return token;
  }
  // At the end of the document the token is returned as it was constructed, and so it is on each
  // further call.
  return token;
}

}  // namespace text
