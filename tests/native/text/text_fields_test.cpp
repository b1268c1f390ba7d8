/*
 * Pins small helpers for text records and display: picking a field from a separated line,
 * collapsing blanks, naming a byte count with its unit, and turning colours into text and back.
 * The helpers do not depend on each other, except that the two colour functions must agree on byte
 * order and on -1.
 */
#include "text/core/text_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(GetField, SplitsAtSeparators) {
  struct Row {
    std::string line;
    int index;
    bool found;
    std::string out;
  };
  // Indexes start at 0. An empty field that exists is found, a missing one is not, and an empty
  // line has exactly one empty field.
  const Row rows[] = {
      {"a\tb\tc", 0, true, "a"}, {"a\tb\tc", 1, true, "b"}, {"a\tb\tc", 2, true, "c"},
      {"a\tb\tc", 3, false, ""}, {"a\t\tc", 1, true, ""},   {"a\tb\t", 2, true, ""},
      {"", 0, true, ""},         {"", 1, false, ""},
  };
  for (const Row& r : rows) {
    // The old content shows that the output is overwritten even when the field is not found.
    std::string out = "vorher";
    EXPECT_EQ(text::GetField(out, r.line, r.index, '\t'), r.found) << r.line << " #" << r.index;
    EXPECT_EQ(out, r.out) << r.line << " #" << r.index;
  }
}

TEST(CollapseWhitespace, OneBlankBetweenWordsNoneAtTheEnds) {
  const std::pair<std::string, std::string> rows[] = {
      {"", ""}, {" \t\r\n", ""}, {"A", "A"}, {"  A  B  ", "A B"}, {"A\r\nB\tC\v\fD", "A B C D"},
      {"A\xA0 B", "A\xA0 B"},  // a no-break space is a character of the headline
      // Already in form up to a point, then not: the part after that point must still collapse.
      {"Schnee im Harz", "Schnee im Harz"}, {"Schnee im  Harz", "Schnee im Harz"}, {"Schnee im Harz ", "Schnee im Harz"},
      {"Schnee im\tHarz", "Schnee im Harz"}, {"Schnee \n im Harz", "Schnee im Harz"}, {" A", "A"}, {"A ", "A"},
      {"A B\x0E\x08C", "A B\x0E\x08C"},  // next to tab and CR, but not blanks
  };
  for (const auto& [in, out] : rows) {
    EXPECT_EQ(text::CollapseWhitespace(in), out) << in;
    // In place behind a kept head, which ends in a blank so that nothing joins across it.
    std::string text = "Kopf  " + in;
    // The head is 6 characters long and its two blanks must survive, which shows that nothing
    // before the offset is touched.
    text::CollapseWhitespaceInPlace(text, 6);
    EXPECT_EQ(text, "Kopf  " + out) << in;
  }
}

TEST(FormatByteSize, PicksUnitTable) {
  struct Row {
    long long count;
    const char* text;
  };
  // A unit changes only above its limit, not at it: 1048576 is still 1024.00 KB and one byte more
  // is 1.00 MB.
  const Row rows[] = {{0, "0 Byte"},           {1024, "1024 Byte"},          {1025, "1.00 KB"},
                      {1536, "1.50 KB"},       {1048576, "1024.00 KB"},      {1048577, "1.00 MB"},
                      {1073741824, "1024.00 MB"}, {1073741825, "1.00 GB"}, {5LL << 30, "5.00 GB"}};
  for (const Row& r : rows) EXPECT_EQ(text::FormatByteSize(r.count), r.text) << r.count;
}

TEST(ColourText, ParsesTable) {
  struct Row {
    std::string text;
    std::int32_t colour;
  };
  // Text is red, green, blue, but the number holds red in its lowest byte, so "ff8000" is
  // 0x0080FF. With three digits each is a whole channel and is not doubled: "F80" gives 0F, 08,
  // 00. A "-" gives -1, and any other length or a non-hex character gives the grey 0x808080.
  const Row rows[] = {
      {"-1", -1},           {"FF-", -1},          {"F80", 0x00080F},    {"ff8000", 0x0080FF},
      {"0A0b0C", 0x0C0B0A}, {"12345", 0x808080},  {"", 0x808080},       {"GG0000", 0x808080},
      {"abc", 0x0C0B0A},    {"1234567", 0x808080}, {" 12345", 0x808080},
  };
  for (const Row& r : rows) EXPECT_EQ(text::ParseColourText(r.text), r.colour) << r.text;
}

TEST(ColourText, FormatsAndRoundTrips) {
  EXPECT_EQ(text::FormatColourText(-1), "-1");
  // Every negative value is written as "-1", so -5 does not survive a round trip.
  EXPECT_EQ(text::FormatColourText(-5), "-1");
  EXPECT_EQ(text::FormatColourText(0x0080FF), "FF8000");
  EXPECT_EQ(text::FormatColourText(0), "000000");
  for (std::int32_t colour : {0x000000, 0x123456, 0xFFFFFF, 0x0000FF})
    EXPECT_EQ(text::ParseColourText(text::FormatColourText(colour)), colour);
}

}  // namespace
