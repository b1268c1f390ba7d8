/*
 * Pins form encoding of 1252 bytes, its decoding, and the splitting of a query into pairs, which
 * can decode names and values as it goes.
 */
#include "text/core/url_form.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
  std::string in, out;
};

TEST(UrlFormEncode, EncodesTable) {
  const Row rows[] = {
      {"a b&c=d/ä", "a+b%26c%3Dd/%E4"},
      {"*+-./_09AZaz", "*+-./_09AZaz"},
      {"?#%:~\"", "%3F%23%25%3A%7E%22"},
      {std::string("\0\xFF\x7F", 3), "%00%FF%7F"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(text::UrlFormEncode(r.in), r.out) << r.in;
  // A null pointer gives an empty result even with a length above zero.
  EXPECT_EQ(text::UrlFormEncode(nullptr, 4), "");
  std::string out = "suche=";
  text::AppendUrlFormEncoded(out, "a b&\xE4", 5);
  EXPECT_EQ(out, "suche=a+b%26%E4");
}

TEST(UrlFormDecode, DecodesTable) {
  // A character that is no hex digit counts as 0, so %G1 is 01 and %1G is 10. "%%" gives one "%",
  // and a "%" with fewer than two characters behind it stays.
  const Row rows[] = {
      {"a+b%26c%3Dd/%E4", "a b&c=d/ä"},
      {"%41%6a%6A", "Ajj"},
      {"100%%", "100%"},
      {"%G1%1G", std::string("\x01\x10", 2)},
      {"%00x", std::string("\0x", 2)},
      {"ende%4", "ende%4"},
      {"ende%", "ende%"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(text::UrlFormDecode(r.in), r.out) << r.in;
}

TEST(ParseQuery, SplitsPairs) {
  struct Case {
    std::string text;
    bool decode;
    text::QueryPairs expected;
  };
  // A part without "=" is skipped, and only the first "=" splits, so "a=b=c" gives the value
  // "b=c".
  const Case cases[] = {
      {"action=addnews&url=http%3A%2F%2Fx.de%2Fa+b", true, {{"action", "addnews"}, {"url", "http://x.de/a b"}}},
      {"action=addnews&url=a+b", false, {{"action", "addnews"}, {"url", "a+b"}}},
      {"&&ohne&x=&=y&a=b=c&", true, {{"x", ""}, {"", "y"}, {"a", "b=c"}}},
      {"", true, {}},
  };
  for (const Case& c : cases) {
    // The pair already there must stay in front, and the returned count covers only the new ones.
    text::QueryPairs pairs{{"schon", "da"}};
    EXPECT_EQ(text::ParseQuery(c.text, c.decode, pairs), static_cast<int>(c.expected.size())) << c.text;
    text::QueryPairs expected{{"schon", "da"}};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(pairs, expected) << c.text;
  }
}

}  // namespace
