#include "system/core/program_info.h"

#include <gtest/gtest.h>

TEST(ProgramInfo, MainWindowTitleCarriesVersionAndEdition) {
  EXPECT_EQ(sys::MainWindowTitle("Glimmerfall"), "Glimmerfall 2.01 Free");
}

TEST(ProgramInfo, LiteralsAreWindows1252) {
  // The sources are UTF-8; every target must turn literals into Windows-1252 bytes.
  const std::string text = "FüerFreunde";
  ASSERT_EQ(text.size(), 11u);
  EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xFCu);
}
