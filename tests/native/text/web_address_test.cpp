#include "text/core/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  std::string address;
  bool web;
};

TEST(IsWebAddress, AcceptsOnlyHttpAndHttps) {
  const Row rows[] = {
      {"http://example.org/", true},
      {"https://example.org/a?b=c", true},
      {"HTTP://EXAMPLE.ORG", true},
      {"hTtPs://x", true},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"http:\\\\host\\share", false},
      {"file:///C:/x.exe", false},
      {"C:\\x.exe", false},
      {"\\\\host\\share", false},
      {"javascript:alert(1)", false},
      {"flurrix:&aktion=addnews", false},
      {" http://example.org", false},
      {"ftp://example.org", false},
      {"", false},
  };
  for (const Row& r : rows) EXPECT_EQ(text::IsWebAddress(r.address), r.web) << r.address;
}

}  // namespace
