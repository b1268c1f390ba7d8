/*
 * Checks that a theme name becomes a usable file name: each forbidden character turns into one
 * underscore, while umlauts and spaces stay and an empty name remains empty.
 */
#include "package/core/output_name.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputBaseName, PlusAndWhatNoFileNameHoldsBecomeUnderscores) {
  const struct {
    const char* theme;
    const char* name;
  } rows[] = {
      {"Gruß Test", "Gruß Test"},
      {"Oma+Opa", "Oma_Opa"},
      {"a/b\\c", "a_b_c"},
      {"Wer? Ich: \"du\" <3 |*", "Wer_ Ich_ _du_ _3 __"},
      {"Tab\tEnde", "Tab_Ende"},
      {"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(package::OutputBaseName(r.theme), r.name) << r.theme;
}

}  // namespace
