/*
 * Pins a forgiving XML scanner that hands out one token per call until End, and the separate
 * splitter for a tag's attribute text. The scanner leaves attributes as one raw string, so a
 * caller that needs them passes it to ForEachAttribute.
 */
#include "text/core/xml_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line per token: "<name attributes>" ("/>" when self-closing), "</name>", "T:text", "C:cdata".
std::string Tokens(const std::string& document) {
  text::XmlScanner scanner(document);
  std::string out;
  for (text::XmlToken t = scanner.Next(); t.kind != text::XmlToken::End; t = scanner.Next()) {
    switch (t.kind) {
      case text::XmlToken::StartTag:
        // The attribute text is printed raw after "|", with its leading blank and quotes, so the
        // rows show exactly where the tag was cut.
        out += "<" + std::string(t.name) + "|" + std::string(t.attributes) + (t.selfClosing ? "/>" : ">");
        break;
      case text::XmlToken::EndTag: out += "</" + std::string(t.name) + ">"; break;
      case text::XmlToken::Text: out += "T:" + std::string(t.text); break;
      case text::XmlToken::Cdata: out += "C:" + std::string(t.text); break;
      default: break;
    }
    out += "\n";
  }
  return out;
}

TEST(XmlScanner, ToleratesWhatTheWebServes) {
  struct Row {
    const char* what;
    std::string in, out;
  };
  // A "<" starts a new token even when it is only text, so one run of text can arrive in pieces.
  // An open quote does not swallow the next tag: at "<" the tag is closed with what it has. CDATA
  // comes out undecoded, with "&amp;" unchanged.
  const Row rows[] = {
      {"tags and text", "<a x=\"1\">t</a>", "<a| x=\"1\">\nT:t\n</a>\n"},
      {"self-closing", "<link href='h'/>", "<link| href='h'/>\n"},
      {"'>' inside quotes", "<a t=\"x>y\">", "<a| t=\"x>y\">\n"},
      {"a '<' that starts no tag is text", "a < b <3", "T:a \nT:< b \nT:<3\n"},
      {"a tag cut by the next '<'", "<a x=\"1<b>", "<a| x=\"1>\n<b|>\n"},
      {"comments, declarations and instructions pass", "<?xml v?><!-- <a> --><!DOCTYPE r [<!ENTITY e \"<x>\">]><b/>",
       "<b|/>\n"},
      {"CDATA", "<![CDATA[<a>&amp;]]>", "C:<a>&amp;\n"},
      {"an open CDATA runs to the end", "<![CDATA[abc", "C:abc\n"},
      {"an open comment runs to the end", "x<!-- <a>", "T:x\n"},
      {"a tag cut by the end", "<a b=\"c", "<a| b=\"c>\n"},
      {"prefixed names", "<rdf:RDF><dc:title>", "<rdf:RDF|>\n<dc:title|>\n"},
  };
  for (const Row& r : rows) EXPECT_EQ(Tokens(r.in), r.out) << r.what;
}

// A value without a name ("=x") is passed over.
TEST(XmlScanner, AttributesInEveryForm) {
  std::vector<std::string> seen;
  // Covers quoted, bare and missing values, blanks round "=", and a last quote that never closes,
  // whose value runs to the end.
  text::ForEachAttribute(" a=\"1\" b='2' c=3 d e = \"5\" =x f=\"open", [&](std::string_view n, std::string_view v) {
    seen.push_back(std::string(n) + "=" + std::string(v));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "b=2", "c=3", "d=", "e=5", "f=open"}));
}

}  // namespace
