/*
 * Pins down how lists of news sources are exchanged as OPML. ReadOpml turns the bytes of a file
 * into titles and addresses, PlanOpmlImport compares these with the sources already there and
 * names the ones to add, and WriteOpml goes the other way. The count of skipped entries starts in
 * the reader and is carried on by the plan, so the summary covers both. Names and titles are
 * single-byte text in memory and UTF-8 in the written file.
 */
#include "ticker/core/opml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ticker::OwnSource;

// Joins the feeds in order as "title=address;", so one comparison covers number, order and
// content. A feed without a title begins with "=".
std::string Feeds(const ticker::OpmlDocument& document) {
  std::string out;
  for (const auto& feed : document.feeds) out += feed.title + "=" + feed.address + ";";
  return out;
}

// The enabled flag is not part of the text, so a test that cares about it has to check it
// separately.
std::string Sources(const std::vector<OwnSource>& sources) {
  std::string out;
  for (const auto& source : sources) out += source.name + "=" + source.address + ";";
  return out;
}

TEST(ReadOpml, FilesTable) {
  const struct {
    const char* what;
    std::string file;
    bool isOpml;
    std::string feeds;
    int skipped;
  } rows[] = {
      {"OPML 1.0, flat, titles from text",
       "<?xml version=\"1.0\"?><opml version=\"1.0\"><head><title>t</title></head><body>"
       "<outline text=\"Eins\" type=\"rss\" xmlUrl=\"http://a.example/rss\"/>"
       "<outline text=\"Zwei\" xmlUrl=\"https://b.example/atom\"/></body></opml>",
       true, "Eins=http://a.example/rss;Zwei=https://b.example/atom;", 0},
      {"OPML 2.0, folders in folders flattened, title before text",
       "<opml version=\"2.0\"><body><outline text=\"Ordner\"><outline text=\"Innen\">"
       "<outline text=\"t\" title=\"Tief\" xmlUrl=\"http://deep.example/f\" htmlUrl=\"http://deep.example/\"/>"
       "</outline><outline title=\"Mitte\" xmlUrl=\"http://mid.example/f\"></outline></outline>"
       "<outline xmlUrl=\"http://top.example/f\"/></body></opml>",
       true, "Tief=http://deep.example/f;Mitte=http://mid.example/f;=http://top.example/f;", 0},
      {"addresses that are no web addresses are skipped",
       "<opml><body><outline text=\"a\" xmlUrl=\"file:///C:/x.xml\"/><outline text=\"b\" xmlUrl=\"javascript:x\"/>"
       "<outline text=\"c\" xmlUrl=\"feed://x.example/rss\"/><outline text=\"d\" xmlUrl=\"\"/>"
       "<outline text=\"e\" xmlUrl=\" http://ok.example/ \"/><outline text=\"f\" xmlUrl=\"http://ok.example/a b\"/>"
       "</body></opml>",
       true, "e=http://ok.example/;f=http://ok.example/a%20b;", 4},
      {"references and UTF-8 in titles and addresses",
       "<opml><body><outline text=\"Tom &amp; Jerry \xC3\xBC\" xmlUrl=\"http://x.example/f?a=1&amp;b=2\"/>"
       "<outline text=\"&#228;\" xmlUrl=\"http://x.example/\xC3\xA4\"/></body></opml>",
       true, "Tom & Jerry \xFC=http://x.example/f?a=1&b=2;\xE4=http://x.example/%C3%A4;", 0},
      {"broken XML gives what can be read",
       "<opml><body><outline text=\"a\" xmlUrl=\"http://a.example/\"><outline text=\"b\" xmlUrl=\"http://b.example/"
       "\"</body><outline text=\"c\" xmlUrl=\"http://c.exam",
       true, "a=http://a.example/;b=http://b.example/;c=http://c.exam;", 0},
      {"a commented outline does not count",
       "<opml><body><!-- <outline text=\"x\" xmlUrl=\"http://x.example/\"/> --></body></opml>", true, "", 0},
      {"no OPML at all", "<html><body>Hallo</body></html>", false, "", 0},
      {"empty", "", false, "", 0},
  };
  for (const auto& r : rows) {
    const ticker::OpmlDocument document = ticker::ReadOpml(r.file);
    EXPECT_EQ(document.isOpml, r.isOpml) << r.what;
    EXPECT_EQ(Feeds(document), r.feeds) << r.what;
    EXPECT_EQ(document.skipped, r.skipped) << r.what;
  }
}

TEST(ReadOpml, Utf16FileWithItsMark) {
  const std::string ascii = "<opml><body><outline text=\"a\" xmlUrl=\"http://a.example/\"/></body></opml>";
  // FF FE marks little-endian UTF-16: the low byte comes first, so an ASCII character is followed
  // by a zero byte. The zeros are added one at a time because a plain C string would end at the
  // first.
  std::string utf16 = "\xFF\xFE";
  for (char c : ascii) {
    utf16 += c;
    utf16 += '\0';
  }
  EXPECT_EQ(Feeds(ticker::ReadOpml(utf16)), "a=http://a.example/;");
}

TEST(PlanOpmlImport, DuplicatesAndNamesTable) {
  const std::vector<OwnSource> existing = {{"Tagesblatt", "http://news.example/rss", true},
                                           {"News-1", "http://other.example/", false}};
  ticker::OpmlDocument document;
  document.isOpml = true;
  document.skipped = 1;  // a non-web address in the file
  document.feeds = {
      {"Tagesblatt", "HTTP://NEWS.example/rss"},      // already there, letter case aside
      {"Tagesblatt", "http://news2.example/rss"},     // same title, other address
      {"", "http://nameless.example/"},               // no title
      {"A/B: C*?", "http://odd.example/"},            // characters a file name cannot hold
      {"CON", "http://device.example/"},              // a device name
      {"Neu", "http://new.example/"},
      {"Neu", "http://new.example"},                  // the same address without its "/"
      {"neu", "http://new2.example/"},                // names differ only in letter case
  };
  const ticker::OpmlImport import = ticker::PlanOpmlImport(document, existing);
  // A title already taken gets " (2)", and "neu" clashes with "Neu" because Windows file names
  // ignore letter case. Characters a file name cannot hold become spaces, so "A/B: C*?" ends as "A
  // B C". With two sources already there, the nameless feed becomes News-3 and the device name
  // News-4.
  EXPECT_EQ(Sources(import.added),
            "Tagesblatt (2)=http://news2.example/rss;News-3=http://nameless.example/;A B C=http://odd.example/;"
            "News-4=http://device.example/;Neu=http://new.example/;neu (2)=http://new2.example/;");
  // One was skipped while reading, one is the existing address in other letter case, and one is
  // new.example without its slash.
  EXPECT_EQ(import.skipped, 3);
  for (const OwnSource& source : import.added) EXPECT_TRUE(source.enabled) << source.name;
  // The literals are split because "b" is a hex digit and would be drawn into the escape before
  // it.
  EXPECT_EQ(ticker::ImportSummary(import), "6 Quellen \xFC" "bernommen, 3 \xFC" "bersprungen");
}

TEST(WriteOpml, WritesUtf8Opml2ThatReadsBack) {
  const std::vector<OwnSource> sources = {{"Gr\xFC\xDF" "e & <Co>", "http://a.example/f?x=1&y=2", true},
                                          {"Aus", "https://b.example/atom", false},
                                          {"Nicht", "file:///C:/x", true}};
  // The number is a time in seconds since 1970 and must come out as the GMT date checked below.
  const std::string opml = ticker::WriteOpml(sources, "Glimmerfall", 784111777);
  // rfind with position 0 can match at the very start alone, so this checks the beginning of the
  // file.
  EXPECT_EQ(opml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<opml version=\"2.0\">", 0), 0u) << opml;
  EXPECT_NE(opml.find("<dateCreated>Sun, 06 Nov 1994 08:49:37 GMT</dateCreated>"), std::string::npos) << opml;
  EXPECT_NE(opml.find("text=\"Gr\xC3\xBC\xC3\x9F" "e &amp; &lt;Co&gt;\""), std::string::npos) << opml;
  EXPECT_NE(opml.find("xmlUrl=\"http://a.example/f?x=1&amp;y=2\""), std::string::npos) << opml;
  // The source with a file address is left out on writing, just as the reader would skip it.
  EXPECT_EQ(opml.find("file:"), std::string::npos);
  const ticker::OpmlDocument back = ticker::ReadOpml(opml);
  EXPECT_TRUE(back.isOpml);
  // "Aus" is exported although it is switched off. The umlaut and the sharp s are single bytes
  // again after the round trip, and the escaped characters are back to plain ones.
  EXPECT_EQ(Feeds(back), "Gr\xFC\xDF" "e & <Co>=http://a.example/f?x=1&y=2;Aus=https://b.example/atom;");
}

}  // namespace
