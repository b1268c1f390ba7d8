/*
 * Pins three clean-up steps whose results are Windows-1252 bytes. DecodeEntities replaces
 * references through the table that EntityCount, EntityName and EntityByte expose, StripCdata and
 * RepairUmlauts edit a string in place. The umlauts in the literals must compile to single 1252
 * bytes, or the comparisons fail.
 */
#include "text/core/entities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  const char* what;
  std::string in, out;
};

TEST(DecodeEntities, DecodesTable) {
  // A number is read from two or three digits, so "&#2461" takes 246 and leaves the "1". When a
  // number is refused or a letter after "&" starts no known name, only the "&" is lost and the
  // rest stays as text. The accepted numbers have gaps, which is why the edge rows test neighbours
  // such as 158 and 159.
  const Row rows[] = {
      {"e acute", "Caf&eacute;", "Café"},
      {"amp", "A&amp;B", "A&B"},
      {"quot, lt, gt", "&quot;&lt;b&gt;", "\"<b>"},
      {"numeric 228 with ';'", "K&#228;se", "Käse"},
      {"numeric 228 without ';'", "K&#228se", "Käse"},
      {"two digits", "&#65;&#66", "AB"},
      {"one digit drops the '&'", "a&#9;b", "a#9;b"},
      {"167 is not accepted", "&#167;", "#167;"},
      {"no digits", "&#x41;", "#x41;"},
      {"capital T starting no name", "&Tag", "Tag"},
      {"a name needs its ';'", "&amp und", "amp und"},
      {"names are case-sensitive", "&Scaron;&scaron;&AMP;", "SsAMP;"},
      {"beyond Latin-1", "&euro;&trade;&hellip;&bdquo;&ldquo;&rdquo;&ndash;", "\x80\x99\x85\x84\"\"-"},
      {"Latin-1 ends", "&nbsp;&yuml;&Yuml;", "\xA0\xFF\xFF"},
      {"'&' before other characters is kept", "a & b &&amp; &", "a & b && &"},
      {"'&' at the end", "x&", "x&"},
      {"'&#' at the end", "x&#", "x#"},
      {"'&#2' at the end", "x&#2", "x#2"},
      {"a third digit is taken", "&#2461", "\xF6" "1"},
      {"accepted set edges", "&#31;&#32;&#158;&#159;&#160;&#166;&#174;&#176;&#181;&#189;&#191;&#192;",
       "#31; \x9E#159;\xA0\xA6\xAE#176;\xB5\xBD#191;\xC0"},
      {"more edges", "&#200;&#201;&#208;&#216;&#217;&#224;&#232;&#233;&#242;&#246;&#247;&#255;&#999;",
       "\xC8#201;\xD0\xD8#217;\xE0\xE8#233;\xF2\xF6#247;#255;#999;"},
  };
  for (const Row& r : rows) EXPECT_EQ(text::DecodeEntities(r.in), r.out) << r.what;
}

TEST(DecodeEntities, TableHasItsEntriesInOrder) {
  // The checks below use fixed indexes up to 124, so a wrong count ends the test here.
  ASSERT_EQ(text::EntityCount(), 125);
  struct Entry {
    int index;
    const char* name;
    unsigned char byte;
  };
  // Four basic names come first, then Latin-1 from index 4 to 99 (156 + 4 = 160, 156 + 99 = 255),
  // then names whose byte is partly a substitute, such as "E" for OElig.
  const Entry entries[] = {{0, "quot;", 34},    {3, "gt;", 62},       {4, "nbsp;", 160},  {99, "yuml;", 255},
                           {100, "OElig;", 'E'}, {104, "Yuml;", 255}, {110, "lsquo;", 145}, {124, "trade;", 153}};
  for (const Entry& e : entries) {
    EXPECT_STREQ(text::EntityName(e.index), e.name) << e.index;
    EXPECT_EQ(text::EntityByte(e.index), e.byte) << e.index;
  }
  // The Latin-1 block runs through every code in order.
  for (int i = 4; i < 100; ++i) EXPECT_EQ(text::EntityByte(i), 156 + i) << text::EntityName(i);
  // Ties the table to the decoder: "&" and the stored name, which includes its ";", must decode to
  // exactly the stored byte.
  for (int i = 0; i < text::EntityCount(); ++i) {
    const std::string name = text::EntityName(i);
    EXPECT_LE(name.size(), 9u);
    EXPECT_EQ(name.back(), ';');
    EXPECT_EQ(text::DecodeEntities("&" + name), std::string(1, static_cast<char>(text::EntityByte(i)))) << name;
  }
}

TEST(StripCdata, RemovesMarkersAndTrims) {
  // The markers go before the trimming, so blanks just inside a section are cut too, while the
  // blank between two sections stays.
  const Row rows[] = {
      {"a wrapped title", "<![CDATA[ Schnee  ]]>", "Schnee"},
      {"several sections", "\r\n\t<![CDATA[a]]> <![CDATA[b]]>\n", "a b"},
      {"markers alone", "<![CDATA[]]>", ""},
      {"no markers", "  frei ", "frei"},
      {"only spaces", " \t\r\n", ""},
  };
  for (const Row& r : rows) {
    std::string text = r.in;
    text::StripCdata(text);
    EXPECT_EQ(text, r.out) << r.what;
  }
}

TEST(RepairUmlauts, RewritesTable) {
  // After C3, a byte from 80 to BF gives that byte plus 40 hex: B6 becomes F6 and 80 becomes C0.
  // BD is the exception, giving DC where the sum would be FD. In C3 C3 B6 the first C3 has no
  // partner and stays, and the second still pairs with B6.
  const Row rows[] = {
      {"o umlaut", "\xC3\xB6", "\xF6"},
      {"the German letters", "\xC3\xBC\xC3\xB6\xC3\xA4\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "üöäÄÖÜß"},
      {"C3 BD gives Ü", "\xC3\xBD", "\xDC"},
      {"plus becomes a space", "a+b", "a b"},
      {"double quotes go", "\"Zitat\"", "Zitat"},
      {"other letters of the C3 row", "\xC3\xA9\xC3\x80\xC3\xBF", "\xE9\xC0\xFF"},
      {"C3 before a non-continuation byte stays", "\xC3" "A\xC3\xC3\xB6", "\xC3" "A\xC3\xF6"},
      {"C3 at the end stays", "ab\xC3", "ab\xC3"},
      {"other bytes unchanged", "Käse \xE2\x82\xAC", "Käse \xE2\x82\xAC"},
  };
  for (const Row& r : rows) {
    std::string text = r.in;
    text::RepairUmlauts(text);
    EXPECT_EQ(text, r.out) << r.what;
  }
}

}  // namespace
