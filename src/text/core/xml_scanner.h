// A forgiving tokenizer for XML as the web serves it: tags, text, CDATA; comments, processing
// instructions and declarations are passed over. It never fails: a "<" that starts no tag is
// text, a tag cut by another "<" or by the end of the text ends there, an open comment or CDATA
// section runs to the end. Document type declarations are skipped, so no entity is ever
// expanded. Tokens are views into the scanned text, which must outlive the scanner. One pass,
// linear in the text.
#pragma once
#include <cstddef>
#include <string_view>

namespace text {

struct XmlToken {
  enum Kind { End, StartTag, EndTag, Text, Cdata };
  Kind kind = End;
  std::string_view name;        // tags: the qualified name ("rdf:RDF")
  std::string_view attributes;  // start tags: the raw text after the name
  bool selfClosing = false;     // start tags written "<x/>"
  std::string_view text;        // text (references still in it) and CDATA content
};

class XmlScanner {
 public:
  explicit XmlScanner(std::string_view document) : doc_(document) {}
  // The next token; kind End once the text is used up.
  XmlToken Next();

 private:
  std::string_view doc_;
  std::size_t pos_ = 0;
};

// Calls `visit(name, rawValue)` for each attribute of a start tag's attribute text: name="v",
// name='v', name=v, or a bare name (empty value). Values keep their references.
template <typename Visit>
void ForEachAttribute(std::string_view attributes, Visit visit) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/'; };
  std::size_t i = 0;
  const std::size_t n = attributes.size();
  while (i < n) {
    while (i < n && space(attributes[i])) ++i;
    const std::size_t nameStart = i;
    while (i < n && !space(attributes[i]) && attributes[i] != '=') ++i;
    const std::string_view name = attributes.substr(nameStart, i - nameStart);
    while (i < n && (attributes[i] == ' ' || attributes[i] == '\t' || attributes[i] == '\r' || attributes[i] == '\n'))
      ++i;
    std::string_view value;
    if (i < n && attributes[i] == '=') {
      ++i;
      while (i < n && (attributes[i] == ' ' || attributes[i] == '\t' || attributes[i] == '\r' || attributes[i] == '\n'))
        ++i;
      if (i < n && (attributes[i] == '"' || attributes[i] == '\'')) {
        const char quote = attributes[i++];
        const std::size_t close = attributes.find(quote, i);
        const std::size_t stop = close == std::string_view::npos ? n : close;
        value = attributes.substr(i, stop - i);
        i = stop == n ? n : stop + 1;
      } else {
        const std::size_t valueStart = i;
        while (i < n && attributes[i] != ' ' && attributes[i] != '\t' && attributes[i] != '\r' &&
               attributes[i] != '\n')
          ++i;
        value = attributes.substr(valueStart, i - valueStart);
      }
    }
    if (!name.empty()) visit(name, value);
    else if (i < n) ++i;  // a stray "=" or quote
  }
}

}  // namespace text
