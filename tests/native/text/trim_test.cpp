/*
 * Pins Trim and TrimView against the same rows: both cut only the characters in the given set,
 * only at the ends.
 */
#include "text/core/trim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Trim, CutsOnlyTheGivenBlanksAtBothEnds) {
  struct Row {
    std::string in;
    std::string_view blanks;
    std::string out;
  };
  // The set is chosen by the caller, so CR stops the cut under kSpaceAndTab. The last row shows
  // that a NUL is kept as an ordinary character.
  const Row rows[] = {
      {"", text::kBlanks, ""},
      {" \t\r\n", text::kBlanks, ""},
      {"  a b  ", text::kBlanks, "a b"},
      {"\r\nx\t", text::kBlanks, "x"},
      {"\vx\f", text::kBlanks, "\vx\f"},  // VT and FF only where asked for
      {"\vx\f", text::kAllBlanks, "x"},
      {"\r x \n", text::kSpaceAndTab, "\r x \n"},
      {"\t x ", text::kSpaceAndTab, "x"},
      {"\xA0x\xA0", text::kAllBlanks, "\xA0x\xA0"},  // a non-breaking space is no blank
      {std::string("a\0", 2), text::kBlanks, std::string("a\0", 2)},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(text::Trim(row.in, row.blanks), row.out) << '"' << row.in << '"';
    EXPECT_EQ(text::TrimView(row.in, row.blanks), row.out) << '"' << row.in << '"';
  }
}

}  // namespace
