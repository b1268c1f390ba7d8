/*
 * Pins the search for text between a start and an end marker, and the replacements built on the
 * same idea. MarkerScanner is a small state machine: First sets the text, markers and case rule
 * and gives the first item, then Next goes on from there until it returns false. ReplaceBetween
 * and ReplaceAllNoCase change or return whole strings. Case is ignored by the 1252 folding that
 * the last test pins byte by byte.
 */
#include "text/core/marker_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/core/upper_case.h"

namespace {

// Runs one whole scan. Next gets only the item, so all else carries over from First, and the loop
// ends at the first false.
std::vector<std::string> ScanAll(const std::string& text, const std::string& start, const std::string& end,
                                 bool ignoreCase) {
  std::vector<std::string> found;
  text::MarkerScanner scanner;
  std::string item;
  for (bool more = scanner.First(text, start, end, item, ignoreCase); more; more = scanner.Next(item))
    found.push_back(item);
  return found;
}

struct ScanCase {
  const char* what;
  std::string text, start, end;
  bool ignoreCase;
  std::vector<std::string> expected;
};

TEST(MarkerScanner, ScansTable) {
  // An empty item counts as the end of the scan, not as a result, so items behind it are never
  // reached; "<b>1</b><b></b><b>3</b>" gives just "1". An empty marker finds nothing.
  const ScanCase cases[] = {
      {"upper-case markers find a lower-case item, result keeps its case", "<rss><item>Neue Flocken</item></rss>",
       "<ITEM>", "</ITEM>", true, {"Neue Flocken"}},
      {"letter case matters when not ignored", "<item>a</item>", "<ITEM>", "</ITEM>", false, {}},
      {"an empty first item ends the scan", "<item></item><item>zweite</item>", "<item>", "</item>", true, {}},
      {"items one after the other", "<b>eins</b> <B>Zwei</B><b>drei</b>", "<b>", "</b>", true,
       {"eins", "Zwei", "drei"}},
      {"an empty item in the middle stops it", "<b>1</b><b></b><b>3</b>", "<b>", "</b>", false, {"1"}},
      {"no end marker", "<b>offen", "<b>", "</b>", false, {}},
      {"text not longer than the markers", "<b></b>", "<b>", "</b>", false, {}},
      {"empty text", "", "<b>", "</b>", false, {}},
      {"empty start marker", "<b>x</b>", "", "</b>", false, {}},
      {"empty end marker", "<b>x</b>", "<b>", "", false, {}},
      {"Windows-1252 letters fold in place", "<TITEL>Grüße</TITEL><titel>ÄÖÜ</titel>", "<titel>", "</TITEL>", true,
       {"Grüße", "ÄÖÜ"}},
      {"accented markers fold too", "<é>x</É>", "<É>", "</é>", true, {"x"}},
      {"status line of a header", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\n", "http/", "\r\n", true, {"1.0 200 OK"}},
  };
  for (const ScanCase& c : cases) EXPECT_EQ(ScanAll(c.text, c.start, c.end, c.ignoreCase), c.expected) << c.what;
}

TEST(MarkerScanner, FirstRestartsAndFailedFirstEndsAnEarlierScan) {
  text::MarkerScanner scanner;
  std::string item;
  const std::string one = "[a][b]";
  ASSERT_TRUE(scanner.First(one, "[", "]", item, false));
  EXPECT_EQ(item, "a");
  // The position is just past the end marker: "[a]" fills 0 to 2, so the next search starts at 3.
  EXPECT_EQ(scanner.Position(), 3u);
  ASSERT_TRUE(scanner.Next(item));
  EXPECT_EQ(item, "b");
  // The start is that of the marker itself, the second "[", and not of the item behind it.
  EXPECT_EQ(scanner.LastStart(), 3u);
  EXPECT_FALSE(scanner.Next(item));
  // A failed call also clears the item, so no old value is left in it.
  EXPECT_TRUE(item.empty());

  ASSERT_TRUE(scanner.First(one, "[", "]", item, false));
  EXPECT_EQ(item, "a");
  const std::string empty;
  EXPECT_FALSE(scanner.First(empty, "[", "]", item, false));
  // Had the failed First left the earlier scan in place, this call would return "b".
  EXPECT_FALSE(scanner.Next(item));
}

struct ReplaceCase {
  const char* what;
  std::string text, start, end, replacement;
  bool all, ignoreCase;
  std::string expected;
};

TEST(ReplaceBetween, ReplacesTable) {
  // The markers stay and only the text between them changes. Unlike in the scanner, an empty
  // stretch is replaced too: in "ab!" the new text goes between "a" and "b". The search then goes
  // on behind the inserted text, so a replacement that holds both markers cannot be found again. A
  // start marker without an end changes nothing.
  const ReplaceCase cases[] = {
      {"comments cut to the line end, ';' kept, other lines unchanged", "a=1;eins\nb=2\nc=3 ; drei\n;\nd=4",
       ";", "\n", "", true, false, "a=1;\nb=2\nc=3 ;\n;\nd=4"},
      {"only the first without all", "a;x\nb;y\n", ";", "\n", "", false, false, "a;\nb;y\n"},
      {"no end marker after the last start", "a;x\nb;y", ";", "\n", "", true, false, "a;\nb;y"},
      {"letter case ignored", "<B>alt</b> <b>alt</B>", "<b>", "</B>", "neu", true, true, "<B>neu</b> <b>neu</B>"},
      {"letter case kept", "<B>alt</b> <b>alt</b>", "<b>", "</b>", "neu", true, false, "<B>alt</b> <b>neu</b>"},
      {"text not longer than the markers", ";\n", ";", "\n", "x", true, false, ";\n"},
      {"a replacement holding the markers is not replaced again", "ab!", "a", "b", "xab", true, false, "axabb!"},
      {"empty markers change nothing", "abc", "", "", "x", true, false, "abc"},
  };
  for (const ReplaceCase& c : cases) {
    std::string text = c.text;
    text::ReplaceBetween(text, c.start, c.end, c.replacement, c.all, c.ignoreCase);
    EXPECT_EQ(text, c.expected) << c.what;
  }
}

struct ReplaceAllCase {
  std::string text, oldText, newText;
  bool all;
  std::string expected;
};

TEST(ReplaceAllNoCase, ReplacesTable) {
  // Each match is replaced once and the new text is not searched, so "aaa" with "a" to "aa" ends
  // at six letters. "GRÜSSE" does not match "grüße", because the sharp s folds to itself and not
  // to "SS".
  const ReplaceAllCase cases[] = {
      {"Setup SETUP setup", "setup", "Start", true, "Start Start Start"},
      {"Setup SETUP setup", "SETUP", "x", false, "x SETUP setup"},
      {"aaa", "a", "aa", true, "aaaaaa"},
      {"Grüße GRÜSSE", "grüße", "Hallo", true, "Hallo GRÜSSE"},
      {"abc", "", "x", true, "abc"},
      {"abc", "d", "x", true, "abc"},
      {"install.exe", "INSTALL", "", true, ".exe"},
  };
  for (const ReplaceAllCase& c : cases)
    EXPECT_EQ(text::ReplaceAllNoCase(c.text, c.oldText, c.newText, c.all), c.expected) << c.text << " / " << c.oldText;
}

TEST(UpperCase1252, FoldsEveryByteInPlace) {
  struct Row {
    unsigned char in, out;
  };
  // Most accented letters lie 20 hex above their capitals (E4 to C4), but 9A, 9C and 9E lie 10
  // above, and FF goes to 9F. F7 is the division sign inside the letter range and must stay; DF
  // and B5 have no capital in 1252.
  const Row rows[] = {{'a', 'A'}, {'z', 'Z'}, {'A', 'A'}, {'0', '0'}, {'[', '['}, {0x9A, 0x8A}, {0x9C, 0x8C},
                      {0x9E, 0x8E}, {0xFF, 0x9F}, {0xE0, 0xC0}, {0xE4, 0xC4}, {0xF6, 0xD6}, {0xFC, 0xDC},
                      {0xFE, 0xDE}, {0xF7, 0xF7}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0xC4, 0xC4}, {0x80, 0x80},
                      {0x00, 0x00}, {0x8A, 0x8A}};
  for (const Row& r : rows) EXPECT_EQ(text::UpperChar1252(r.in), r.out) << "byte " << int(r.in);
  std::string all;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // One byte in gives one byte out, NUL included, so offsets found in a folded copy also fit the
  // original text.
  EXPECT_EQ(text::UpperCase1252(all).size(), 256u);
  EXPECT_EQ(text::UpperCase1252("Grüße, ÿ!"), "GRÜßE, Ÿ!");
}

}  // namespace
