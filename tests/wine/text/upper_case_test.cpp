// The program's upper-casing compared with the system's own for the Windows-1252 code page.
#include <gtest/gtest.h>

#include "framework/win32.h"
#include "text/core/upper_case.h"

namespace {

TEST(UpperCase1252, MatchesTheSystemForLettersOfTheCodePage) {
  ASSERT_EQ(::GetACP(), 1252u);
  for (int b = 1; b < 256; ++b) {
    char system = static_cast<char>(b);
    ::CharUpperBuffA(&system, 1);
    const unsigned char ours = text::UpperChar1252(static_cast<unsigned char>(b));
    EXPECT_EQ(static_cast<unsigned char>(system), ours) << "byte " << b;
  }
}

}  // namespace
