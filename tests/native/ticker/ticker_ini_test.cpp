/*
 * Feeds short texts to ParseTickerIni and checks the sections, keys and line count it returns. A
 * table covers the reading rules one at a time; further tests cover lines that belong nowhere, the
 * order of sections, counting, and empty or binary input. The rules are strict about key names,
 * which keep their blanks and case, and about the final line, which counts only if a line feed
 * ends it.
 */
#include "ticker/core/ticker_ini.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One text and one lookup in it. The section is expected to exist in each case, even where the key
// must be absent.
struct IniCase {
  const char* what;
  std::string text;
  std::string section;
  std::string key;
  std::optional<std::string> value;  // nullopt: the key must be absent
};

TEST(TickerIni, ReadingRules) {
  // Blanks are trimmed from values but not from section or key names, so "url =" defines the key
  // "url " and a lookup of "url" fails. A semicolon ends a line wherever it stands, in a value as
  // well as in a section line.
  const std::vector<IniCase> cases = {
      {"space before '=' stays in the key", "[News-a]\nurl =http://x\n", "News-a", "url", std::nullopt},
      {"  ...and is the key found instead", "[News-a]\nurl =http://x\n", "News-a", "url ", "http://x"},
      {"section without url", "[News-a]\ntitle=Nachrichten\n", "News-a", "url", std::nullopt},
      {"spaces inside brackets stay", "[ News-a ]\nurl=x\n", " News-a ", "url", "x"},
      {"';' cuts a value", "[News-a]\nurl=http://x/a;b=c\n", "News-a", "url", "http://x/a"},
      {"';' cuts a section line", "[News;x]\nurl=u\n", "News", "url", "u"},
      {"value trimmed, key not", "[S]\n k \t= \t v w \n", "S", " k \t", "v w"},
      {"CR LF line ends", "[S]\r\nk=v\r\n", "S", "k", "v"},
      {"a lone CR is skipped", "[S]\nk=a\rb\n", "S", "k", "ab"},
      {"later key wins", "[S]\nk=1\nk=2\n", "S", "k", "2"},
      {"only the first '=' splits", "[S]\nk=a=b\n", "S", "k", "a=b"},
      {"last line without LF ignored", "[S]\nk=v", "S", "k", std::nullopt},
      {"comment and empty lines between", "[S]\n\n;note\n\r\n\nk=v\n", "S", "k", "v"},
      {"every bracket goes", "[a]b[c]\nk=v\n", "abc", "k", "v"},
      {"key names are case-sensitive", "[S]\nURL=v\n", "S", "url", std::nullopt},
      {"empty value kept", "[S]\nk=  \n", "S", "k", ""},
      {"the same section twice merges", "[S]\na=1\n[T]\n[S]\nb=2\n", "S", "a", "1"},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ticker::TickerIni ini = ticker::ParseTickerIni(c.text);
    auto section = ini.sections.find(c.section);
    // Asserting the section first keeps an absent-key case from passing merely because the whole
    // section was lost, and makes the dereference below valid.
    ASSERT_NE(section, ini.sections.end());
    auto key = section->second.find(c.key);
    // An empty optional demands that the key is missing, whereas an optional holding "" demands a
    // key with an empty value.
    if (c.value) {
      ASSERT_NE(key, section->second.end());
      EXPECT_EQ(key->second, *c.value);
    } else {
      EXPECT_EQ(key, section->second.end());
    }
  }
}

TEST(TickerIni, IgnoresLinesOutsideSectionsAndEmptyKeys) {
  // The first two lines come before any section and are dropped; "=y" has no key and the last line
  // no equals sign. The section itself remains, empty.
  const ticker::TickerIni ini = ticker::ParseTickerIni("k=v\n=x\n[S]\n=y\nno equals\n");
  ASSERT_EQ(ini.sections.size(), 1u);
  EXPECT_TRUE(ini.sections.at("S").empty());
}

TEST(TickerIni, SectionsAreInByteOrder) {
  // std::string compares bytes as unsigned, so capitals come before small letters and the byte E4
  // comes last; a signed comparison would put it first.
  const ticker::TickerIni ini =
      ticker::ParseTickerIni("[News-b]\n[News-\xE4]\n[News-B]\n[News-a]\n");
  std::vector<std::string> names;
  for (const auto& [name, keys] : ini.sections) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"News-B", "News-a", "News-b", "News-\xE4"}));
}

TEST(TickerIni, CountsTheLinesItReads) {
  // Left after the rules: "", "[S]", "k=v", "x=1"; a leading line feed keeps one empty line,
  // and the text after "x=1" has no line feed.
  const ticker::TickerIni ini = ticker::ParseTickerIni("\r\n[S]\n\n\n;c\r\nk=v;z\nx=1\nlast;");
  EXPECT_EQ(ini.linesRead, 4);
  EXPECT_EQ(ini.sections.at("S").at("k"), "v");
  EXPECT_EQ(ini.sections.at("S").at("x"), "1");
}

TEST(TickerIni, EmptyOrBinaryTextGivesNoSections) {
  EXPECT_TRUE(ticker::ParseTickerIni("").sections.empty());
  EXPECT_EQ(ticker::ParseTickerIni("").linesRead, 0);
  // The explicit length is needed because the data starts with a NUL, at which a conversion from a
  // plain C string would stop.
  const std::string binary("\0\x01\xFF;\n\0=\0\n", 8);
  EXPECT_TRUE(ticker::ParseTickerIni(binary).sections.empty());
}

}  // namespace
