#include "text/core/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DecodeBase64, Table) {
  const struct {
    const char* encoded;
    std::string decoded;
  } rows[] = {
      {"", ""},
      {"TQ==", "M"},
      {"TWE=", "Ma"},
      {"TWFu", "Man"},
      {"TWFu\r\n IGlz", "Man is"},
      {"TWE", "Ma"},                   // padding left out
      {"TW*Fu", "Man"},                // a stray character is passed over
      {"TQ==TWFu", "M"},               // nothing after the padding
      {"AP8A", std::string("\0\xFF\0", 3)},
      {"-_8=", "\xFB\xFF"},            // the URL-safe alphabet
  };
  for (const auto& r : rows) EXPECT_EQ(text::DecodeBase64(r.encoded), r.decoded) << r.encoded;
}

}  // namespace
