#include "text/core/charset.h"

#include <gtest/gtest.h>

#include <string>

#include "text/core/best_fit_1252.h"
#include "text/core/html_references.h"

namespace {

std::string Headline(const std::string& utf8) {
  std::string out;
  text::AppendDecoded(out, utf8, text::Charset::Utf8, true, text::TextForm::Headline);
  return out;
}

TEST(BestFit1252, KeepsWhat1252HasAndFitsTheRest) {
  struct Row {
    std::uint32_t codePoint;
    std::string out;
  };
  const Row rows[] = {
      {'A', "A"},        {0x09, "\t"},      {0x01, ""},        {0x85, ""},        {0xE4, "\xE4"},
      {0x20AC, "\x80"},  {0x2019, "\x92"},  {0x201E, "\x84"},  {0x2026, "\x85"},  {0x2014, "\x97"},
      {0x0178, "\x9F"},  {0x0141, "L"},     {0x0151, "o"},     {0x0133, "ij"},    {0x2212, "-"},
      {0x2009, " "},     {0x200B, ""},      {0xFEFF, ""},      {0x00AD, ""},      {0xFB01, "fi"},
      {0xFF21, "A"},     {0x03B1, "?"},     {0x1F600, "?"},    {0x0308, ""},
  };
  for (const Row& r : rows) {
    std::string out;
    text::AppendBestFit1252(out, r.codePoint);
    EXPECT_EQ(out, r.out) << std::hex << r.codePoint;
  }
  std::string composed = "o";
  text::AppendBestFit1252(composed, 0x0308);
  EXPECT_EQ(composed, "\xF6");
}

TEST(CharacterReferences, NumbersOfAnyLengthAndHtmlNames) {
  struct Row {
    std::string in, out;
  };
  const Row rows[] = {
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"}, {"&#228;&#xe4;&#XE4;&#0228;", "\xE4\xE4\xE4\xE4"},
      {"&#8217;&#x2019;&rsquo;", "\x92\x92\x92"}, {"&#150;&#128;", "\x96\x80"},  // 128-159 as browsers read them
      {"&#228 x", "\xE4 x"},                      {"&#99999999999999999999;", "?"},
      {"&#xD800;&#0;", "??"},                     {"&Auml;&szlig;&euro;&hellip;&ndash;&bdquo;", "\xC4\xDF\x80\x85\x96\x84"},
      {"&alpha;&rarr;", "?->"},                   {"&auml", "&auml"},
      {"&AUML;", "&AUML;"},                       {"AT&T & Co &;", "AT&T & Co &;"},
      {"&#;&#x;", "&#;&#x;"},                     {"&verylongname;", "&verylongname;"},
  };
  for (const Row& r : rows) EXPECT_EQ(Headline(r.in), r.out) << r.in;
}

TEST(CharsetNames, ParameterAndNames) {
  EXPECT_EQ(text::CharsetParameter("text/xml; charset=ISO-8859-1"), "ISO-8859-1");
  EXPECT_EQ(text::CharsetParameter("application/rss+xml;CHARSET=\"utf-8\"; x=y"), "utf-8");
  EXPECT_EQ(text::CharsetParameter("text/xml"), "");
  text::Charset c;
  ASSERT_TRUE(text::CharsetFromName(" Windows-1252 ", c));
  EXPECT_EQ(c, text::Charset::Windows1252);
  ASSERT_TRUE(text::CharsetFromName("US-ASCII", c));
  EXPECT_EQ(c, text::Charset::Windows1252);
  ASSERT_TRUE(text::CharsetFromName("iso-8859-15", c));
  EXPECT_EQ(c, text::Charset::Latin9);
  EXPECT_FALSE(text::CharsetFromName("shift_jis", c));
}

TEST(Utf16, SurrogatesAndBrokenPairs) {
  EXPECT_EQ(text::Utf16ToUtf8(std::string("A\0\x3D\xD8\x00\xDE", 6), false), "A\xF0\x9F\x98\x80");
  EXPECT_EQ(text::Utf16ToUtf8(std::string("\xD8\x3D\0A", 4), true), "\xEF\xBF\xBD" "A");
  EXPECT_EQ(text::Utf16ToUtf8(std::string("A\0B", 3), false), "A");
}

TEST(AddressForm, PercentEncodesBeyondAscii) {
  std::string out;
  text::AppendDecoded(out, "/K\xE4se?a&amp;b", text::Charset::Windows1252, true, text::TextForm::Address);
  EXPECT_EQ(out, "/K%C3%A4se?a&b");
}

}  // namespace
