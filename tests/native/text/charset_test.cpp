/*
 * Pins the conversions between byte charsets, Unicode and Windows-1252 by comparing literal bytes.
 * AppendDecoded takes raw bytes with their charset and appends one of three forms: Headline (1252
 * bytes, best fit), Address (percent-encoded UTF-8) or Unicode (UTF-8 that keeps characters 1252
 * lacks). AppendBestFit1252 is tested alone first, since the Headline rows expect the same
 * substitutions, such as "?" for what cannot be fitted. The rest covers charset names, UTF-16
 * input and the UTF-8 helpers for counting, fitting and cutting.
 */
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
  // Three outcomes are mixed here: a character 1252 has gives its own byte (U+20AC is 80), one it
  // lacks gives a look-alike of one or more letters (U+0133 is "ij") or "?", and controls and
  // invisible marks give nothing.
  const Row rows[] = {
      {'A', "A"},        {0x09, "\t"},      {0x01, ""},        {0x85, ""},        {0xE4, "\xE4"},
      {0x20AC, "\x80"},  {0x2019, "\x92"},  {0x201E, "\x84"},  {0x2026, "\x85"},  {0x2014, "\x97"},
      {0x0178, "\x9F"},  {0x0141, "L"},     {0x0151, "o"},     {0x0133, "ij"},    {0x2212, "-"},
      {0x2009, " "},     {0x200B, ""},      {0xFEFF, ""},      {0x00AD, ""},      {0xFB01, "fi"},
      {0xFF21, "A"},     {0x03B1, "?"},     {0x1F600, "?"},    {0x0308, ""},
  };
  // A new string for each row matters, because a combining mark acts on what the string already
  // ends with.
  for (const Row& r : rows) {
    std::string out;
    text::AppendBestFit1252(out, r.codePoint);
    EXPECT_EQ(out, r.out) << std::hex << r.codePoint;
  }
  // U+0308 merges into the letter before it, so "o" becomes the single byte F6; on an empty
  // string, as in the last table row, it adds nothing.
  std::string composed = "o";
  text::AppendBestFit1252(composed, 0x0308);
  EXPECT_EQ(composed, "\xF6");
}

TEST(CharacterReferences, NumbersOfAnyLengthAndHtmlNames) {
  struct Row {
    std::string in, out;
  };
  // A number may end without ";", so "&#228 x" decodes and keeps its blank, but a name needs it
  // and "&auml" stays as typed. Unknown names also stay, while a known name without a 1252 form
  // gives its best fit. The twenty-digit number must come out as "?" and not wrap round to some
  // valid character.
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
  // The parameter name is found in either letter case and quotes round the value are removed; a
  // missing parameter gives an empty string.
  EXPECT_EQ(text::CharsetParameter("text/xml; charset=ISO-8859-1"), "ISO-8859-1");
  EXPECT_EQ(text::CharsetParameter("application/rss+xml;CHARSET=\"utf-8\"; x=y"), "utf-8");
  EXPECT_EQ(text::CharsetParameter("text/xml"), "");
  text::Charset c;
  ASSERT_TRUE(text::CharsetFromName(" Windows-1252 ", c));
  EXPECT_EQ(c, text::Charset::Windows1252);
  // ASCII is read as Windows-1252, which has the same first 128 characters.
  ASSERT_TRUE(text::CharsetFromName("US-ASCII", c));
  EXPECT_EQ(c, text::Charset::Windows1252);
  ASSERT_TRUE(text::CharsetFromName("iso-8859-15", c));
  EXPECT_EQ(c, text::Charset::Latin9);
  EXPECT_FALSE(text::CharsetFromName("shift_jis", c));
}

TEST(Utf16, SurrogatesAndBrokenPairs) {
  // The length is passed because the literal holds NUL bytes. Low byte first, 3D D8 00 DE are the
  // units D83D DE00, the pair for U+1F600.
  EXPECT_EQ(text::Utf16ToUtf8(std::string("A\0\x3D\xD8\x00\xDE", 6), false), "A\xF0\x9F\x98\x80");
  // High byte first, D83D is followed by "A" and not by its second half: the lone half becomes
  // U+FFFD and "A" is still read.
  EXPECT_EQ(text::Utf16ToUtf8(std::string("\xD8\x3D\0A", 4), true), "\xEF\xBF\xBD" "A");
  // An odd byte at the end is half a unit and is dropped.
  EXPECT_EQ(text::Utf16ToUtf8(std::string("A\0B", 3), false), "A");
}

TEST(AddressForm, PercentEncodesBeyondAscii) {
  std::string out;
  // Byte E4 is first read as U+00E4 and then written as its UTF-8 bytes C3 A4, each
  // percent-encoded; "&amp;" is decoded on the way.
  text::AppendDecoded(out, "/K\xE4se?a&amp;b", text::Charset::Windows1252, true, text::TextForm::Address);
  EXPECT_EQ(out, "/K%C3%A4se?a&b");
}

TEST(UnicodeForm, KeepsEveryCharacterAndDropsControls) {
  struct Case {
    const char* what;
    std::string raw;
    text::Charset charset;
    std::string utf8;
  };
  // Literals are split after some escapes because a hex escape takes every hex digit that follows:
  // "\x01b" would be one character.
  const Case cases[] = {
      {"beyond 1252, kept", "\xCE\xBB \xE4\xB8\xAD \xF0\x9F\x98\x80", text::Charset::Utf8,
       "\xCE\xBB \xE4\xB8\xAD \xF0\x9F\x98\x80"},
      {"references beyond 1252", "&#955;&#x1F600;&amp;", text::Charset::Utf8, "\xCE\xBB\xF0\x9F\x98\x80&"},
      {"a byte that is no UTF-8 is read as 1252", "K\xE4se \x80", text::Charset::Utf8, "K\xC3\xA4se \xE2\x82\xAC"},
      {"controls, C1 controls and a stray mark dropped, blanks kept", "a\x01" "b\xC2\x85" "c\xEF\xBB\xBF" "d\te",
       text::Charset::Utf8, "abcd\te"},
      {"a reference to nothing is the replacement character", "&#0;", text::Charset::Utf8, "\xEF\xBF\xBD"},
      {"an eight-bit table", "\xCC\xEE\xF1\xEA\xE2\xE0", text::Charset::Windows1251,
       "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
  };
  for (const Case& c : cases) {
    std::string out;
    text::AppendDecoded(out, c.raw, c.charset, true, text::TextForm::Unicode);
    EXPECT_EQ(out, c.utf8) << c.what;
  }
}

TEST(UnicodeForm, ConversionsBetween1252AndUtf8) {
  EXPECT_EQ(text::Utf8From1252("Gr\xFC\xDF" "e \x80 \x84x\x93"), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C");
  // The second letter exists in 1252 and stays as F3, the first and last fall back to "L" and "z",
  // and the emoji becomes "?".
  EXPECT_EQ(text::BestFit1252FromUtf8("\xC5\x81\xC3\xB3" "d\xC5\xBA \xF0\x9F\x98\x80"), "L\xF3" "dz ?");
  const std::string all1252 = "A\xE4\xDF\x80\x9F\xFF";
  EXPECT_EQ(text::BestFit1252FromUtf8(text::Utf8From1252(all1252)), all1252);
  // Characters of one, two, three and four bytes: ten bytes count as 4.
  EXPECT_EQ(text::CountCharacters("a\xC3\xA4\xE4\xB8\xAD\xF0\x9F\x98\x80"), 4u);
  // 1252 has umlauts, the euro sign and the quotes; not "ł", a combining accent or a broken byte.
  EXPECT_TRUE(text::FitsIn1252("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE2\x80\x9E" "x\xE2\x80\x9C"));
  EXPECT_FALSE(text::FitsIn1252("\xC5\x82"));
  EXPECT_FALSE(text::FitsIn1252("a\xCC\x88"));
  EXPECT_FALSE(text::FitsIn1252("K\xE4se"));
  EXPECT_FALSE(text::FitsIn1252("\xC2\x85"));  // a C1 control
}

TEST(UnicodeForm, CutsOnlyBetweenCharacters) {
  const std::string text = "ab\xE4\xB8\xAD\xF0\x9F\x98\x80";
  const std::size_t sizes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20};
  // The characters end at bytes 1, 2, 5 and 9, so a limit inside one falls back to the end before
  // it: 4 keeps 2 bytes and 8 keeps 5.
  const std::size_t kept[] = {0, 1, 2, 2, 2, 5, 5, 5, 5, 9, 9};
  for (std::size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
    std::string cut = text;
    text::CutUtf8(cut, sizes[i]);
    EXPECT_EQ(cut, text.substr(0, kept[i])) << sizes[i];
  }
}

}  // namespace
