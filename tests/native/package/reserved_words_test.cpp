/*
 * Runs a table of strings through MaskReservedWords: the colon after a matched scheme word becomes
 * an underscore and the word comes out in lower case, even late in the string, while "http:"
 * passes unchanged.
 */
#include "package/core/reserved_words.h"

#include <gtest/gtest.h>

namespace {

TEST(MaskReservedWords, DisarmsSchemesInAnyCase) {
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"javascript:alert(1)", "javascript_alert(1)"},
      {"JaVaScRiPt:x", "javascript_x"},
      {"VBScript:msgbox", "vbscript_msgbox"},
      {"FILE:///C:/x.exe", "file_///C:/x.exe"},
      {"data:text/html,<b>", "data_text/html,<b>"},
      {"http://example.org/file:a", "http://example.org/file_a"},
      {"Anna & Ben", "Anna & Ben"},
      {"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(package::MaskReservedWords(r.in), r.out) << r.in;
}

}  // namespace
