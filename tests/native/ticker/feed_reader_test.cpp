/*
 * Runs ticker::ReadFeed, which takes a feed's bytes, its Content-Type and its address, and returns
 * entries with UTF-8 titles and resolved links. Tables of fixtures and small feeds cover formats,
 * encodings, link choice and damaged input, and one test goes through ExtractItems to see the
 * list's rules applied on top. With the address sanitizer two more tests bound the memory used: an
 * allocation hook records the highest heap size in a shared variable while a flag, set just around
 * the call, is on.
 */
#include "ticker/core/feed_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ticker/core/extract_items.h"

namespace {

struct Entry {
  std::string title;
  std::string link;
};

// Lets EXPECT_EQ compare whole vectors of entries, which also checks their number and order.
bool operator==(const Entry& a, const Entry& b) { return a.title == b.title && a.link == b.link; }

// Used by GoogleTest for failure messages, which would otherwise show the struct as raw bytes.
void PrintTo(const Entry& e, std::ostream* os) { *os << "[" << e.title << "] [" << e.link << "]"; }

// Reduces the reader's entries to the two fields compared here and keeps their order.
std::vector<Entry> Entries(const std::vector<ticker::FeedEntry>& feed) {
  std::vector<Entry> out;
  for (const ticker::FeedEntry& e : feed) out.push_back({e.title, e.link});
  return out;
}

std::string ReadFixture(const std::string& name) {
  // Binary mode matters for the UTF-16 fixture, where a changed line end would shift the byte
  // pairs after it. A missing file yields an empty string, which the caller has to check for.
  std::ifstream file(std::string(GLIMMERFALL_FIXTURES) + "/ticker/feeds/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Latin-1 text as UTF-16 big-endian bytes.
std::string BigEndian16(const std::string& latin1) {
  std::string out;
  for (char c : latin1) {
    // Latin-1 codes equal the first 256 Unicode code points, so a zero high byte in front of each
    // character is the whole conversion: \xC4 becomes 00 C4.
    out += '\0';
    out += c;
  }
  return out;
}

// Titles come out as UTF-8: expected texts with other letters than ASCII are u8 literals.
TEST(FeedReader, FixturesOfEveryFamilyAndEncoding) {
  struct Case {
    const char* file;
    // The base for relative links; where it is empty, the feed has to supply complete addresses
    // itself.
    const char* feedUrl;
    std::vector<Entry> entries;
  };
  const std::string ek = "https://www.elbe-kurier.example/";
  const std::string hl = "http://www.harzer-land.example/news.php?id=";
  const std::string sb = "https://saale-blog.example/";
  const std::string mp = "https://mulde-post.example/?id=";
  // The Atom row passes an address on another site, yet its links are expected on the blog's own,
  // so the given address must not win there. Empty links in the guid row mean that the entry is
  // listed although no usable address was found. In the row of the broken feed, a reference with
  // an unknown name such as &bogus; stays in the title as written.
  const std::vector<Case> cases = {
      {"elbe_kurier_utf8.xml", "",
       {{u8"„Striezelmarkt“ öffnet – Besucher strömen in die Altstadt…",
         ek + "kultur/striezelmarkt-4711.html?ref=rss&utm_source=feed"},
        {u8"Brücke gesperrt: „Blaues Wunder“ bis Montag zu – Umleitung über Loschwitz",
         ek + "verkehr/blaues-wunder-4712.html"},
        {u8"Dynamo & Aue: Derby endet 2:2 — Fans feiern trotzdem", ek + "sport/derby-4713.html"},
        {u8"Wetter: Bis zu −12 °C in der Nacht, Glätte auf der A4 & A17", ek + "wetter/kaelte-4714.html"},
        {u8"Ministerpräsident: ’Wir schaffen das’ – Haushalt für 2027 steht", ek + "politik/haushalt-4715.html"}}},
      {"harzer_land_latin1.xml", "",
       {{u8"Wurmberg: Saisonstart für Skifahrer & Rodler", hl + "815&kat=sport"},
        {u8"Größter Weihnachtsbaum des Harzes steht in Goslar", hl + "816"},
        {u8"Straße nach Schierke wegen Schneebruch gesperrt – Busse fahren", hl + "817"}}},
      {"saale_blog_atom.xml", "https://elsewhere.example/feed",
       {{u8"Halle bekommt neue Straßenbahn & mehr Takt", sb + "2026/12/strassenbahn.html"},
        {u8"Konzert im Händelhaus – Eintritt frei", sb + "archiv/konzert.html?a=1&b=2"},
        {"Hochwasser? Pegel in Halle-Trotha steigt", sb + "pegel.html"}}},
      {"werra_bote_rdf.xml", "",
       {{"Eschwege: Rathaus bekommt Solardach", "http://werra-bote.example/a/1"},
        {u8"Witzenhausen: Kirschbäume für die Allee", "http://werra-bote.example/a/2"}}},
      {"fulda_prefixed_rdf.xml", "",
       {{u8"Dom-Orgel nach Sanierung wieder zu hören", "http://fulda.example/n/1"},
        {u8"Rhön: Erster Schnee auf der Wasserkuppe", "http://fulda.example/n/2"}}},
      {"ilm_zeitung_guid.xml", "",
       {{u8"Weimar: Zwiebelmarkt-Bilanz fällt gut aus", "https://ilm-zeitung.example/artikel/901"},
        {"Arnstadt: Bachkirche wird saniert", "https://ilm-zeitung.example/lokales/artikel/902.html"},
        {u8"Ilmenau: Uni eröffnet Forschungsbau", ""},
        {"Rudolstadt: Schloss zeigt neue Ausstellung", ""},
        {"Bad Berka: Kurpark wird erweitert", "https://ilm-zeitung.example/kurpark.html"},
        {"Gastbeitrag: Wandern im Winter", "https://anderswo.example/blog/winter.html"}}},
      {"oder_echo_truncated.xml", "",
       {{u8"Frankfurt (Oder): Brücke nach Słubice wird beleuchtet", "https://oder-echo.example/1"},
        {u8"Eisenhüttenstadt: Neues Stahlwerk-Konzept", "https://oder-echo.example/2"},
        {"Schwedt: Raffinerie stellt Kurzarbeit ein", "https://oder-echo.example/3"}}},
      {"mulde_post_broken.xml", "",
       {{"Grimma & Wurzen: Hochwasserschutz fertig", mp + "1&ref=rss"},
        {u8"Döbeln: Stadtrat beschließt Haushalt", mp + "2"},
        {"Colditz: Schloss im Lichterglanz", mp + "3"},
        {u8"Leisnig: Burg Mildenstein öffnet am Wochenende", mp + "4"},
        {u8"Bad Düben: Kurpark � und � bleiben &bogus; ruhig", mp + "5"}}},
      {"gera_atom03_utf16.xml", "",
       {{u8"Theater Gera: Die Zauberflöte ausverkauft", "http://gera.example/e/1"},
        {u8"Ostthüringen: 𝄞 Musikschule feiert 50 Jahre ✓", "http://gera.example/e/2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string feed = ReadFixture(c.file);
    // Reports a missing fixture as such, before it shows up as a feed without entries.
    ASSERT_FALSE(feed.empty());
    // Passes no Content-Type, so the encoding has to be found in the file's own bytes.
    EXPECT_EQ(Entries(ticker::ReadFeed(feed, "", c.feedUrl)), c.entries);
  }
}

TEST(FeedReader, CharsetFromMarkThenDeclarationThenContentType) {
  struct Case {
    const char* what;
    std::string feed;
    const char* contentType;
    std::string title;
  };
  // Leaves the title open; each row adds its bytes and closes it with end. The UTF-16 row does
  // without both and breaks off after the title, which still has to give one entry.
  const std::string item = "<rss><channel><item><title>";
  const std::string end = "</title></item></channel></rss>";
  // Each row makes a wrong choice of charset visible in the title. With windows-1252 declared and
  // utf-8 in the header, the bytes C3 BC must give two letters; one letter would mean that the
  // header had won. A declaration that cannot be right, such as UTF-16 over text in single bytes,
  // or one with an unknown name, passes the choice on to the Content-Type. Where nothing names a
  // charset, UTF-8 is assumed until a byte breaks its rules, and then Windows-1252.
  const std::vector<Case> cases = {
      {"default UTF-8", item + "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9E" "aus\xE2\x80\x9C" + end, "", u8"Grüße „aus“"},
      {"a byte that is no UTF-8 is read as Windows-1252", item + "K\xE4se \x93" "frisch\x94" + end, "",
       u8"Käse “frisch”"},
      {"Content-Type when nothing else names one", item + "Preis 5 \xA4" + end, "text/xml; charset=\"ISO-8859-15\"",
       u8"Preis 5 €"},
      {"ISO-8859-2, with 1252's quotes where it has controls",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>" + item + "\x84\xA3\xF3" "d\xBC\x93" + end, "", u8"„Łódź“"},
      {"Cyrillic", item + "\xCC\xEE\xF1\xEA\xE2\xE0 2026" + end, "text/html; charset=windows-1251",
       u8"Москва 2026"},
      {"the declaration beats the Content-Type",
       "<?xml version='1.0' encoding='windows-1252'?>" + item + "\xC3\xBC" + end, "text/xml; charset=utf-8",
       u8"Ã¼"},
      {"the mark beats the declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + item +
                                             "\xC3\xBC" "ber" + end,
       "", u8"über"},
      {"eight bits calling themselves UTF-16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + item + "Stra\xDF" "e" + end,
       "text/xml; charset=iso-8859-1", u8"Straße"},
      {"an unknown name passes the choice on", "<?xml version=\"1.0\" encoding=\"x-mystery\"?>" + item + "\xE4" + end,
       "text/xml;charset=latin1", u8"ä"},
      {"UTF-16 big-endian without a mark",
       BigEndian16("<?xml?><item><title>\xC4!</title>"),
       "", u8"Ä!"},
      {"a letter with a combining accent, kept as it is", item + "Mu\xCC\x88nchen" + end, "", u8"München"},
      {"references of any length, hexadecimal too", item + "&#x26;&#0000000228;&#X2019;&#8222;&eacute;&apos;&hellip;" + end,
       "", u8"&ä’„é'…"},
      {"characters 1252 lacks, kept", item + "\xC5\x81\xC3\xB3" "d\xC5\xBA, \xEF\xAC\x81le, a\xE2\x80\x89" "b\xE2\x80\x8B" + end,
       "", u8"Łódź, ﬁle, a b​"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ticker::FeedEntry> entries = ticker::ReadFeed(c.feed, c.contentType, "");
    // Must hold before the first entry is read below.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].title, c.title);
  }
}

TEST(FeedReader, LinksAreDecodedAndResolved) {
  struct Case {
    const char* what;
    std::string item;
    const char* feedUrl;
    std::string link;
  };
  // References are decoded before the address is escaped: &#223; first becomes a letter, then its
  // UTF-8 bytes become %C3%9F. A link inside an image element belongs to the picture and must not
  // be taken for the item's. An empty href would resolve to the feed's own address, so it has to
  // be passed over before resolving. Without a base a relative link is returned unchanged.
  const std::vector<Case> cases = {
      {"relative to the feed's address", "<link>/a/b.html</link>", "http://n.example/rss/feed.xml",
       "http://n.example/a/b.html"},
      {"a relative path", "<link>b.html?x=1&amp;y=2</link>", "http://n.example/rss/feed.xml",
       "http://n.example/rss/b.html?x=1&y=2"},
      {"beyond ASCII percent-encoded", "<link>http://n.example/K\xC3\xA4se stra&#223;e</link>", "",
       "http://n.example/K%C3%A4se%20stra%C3%9Fe"},
      {"CDATA link", "<link><![CDATA[ http://n.example/?a=1&b=2 ]]></link>", "", "http://n.example/?a=1&b=2"},
      {"an atom:link inside an RSS item", "<atom:link rel=\"alternate\" href=\"http://n.example/x?a&amp;b\"/>", "",
       "http://n.example/x?a&b"},
      {"not the link of a picture inside the item",
       "<image><url>http://n.example/b.png</url><link>http://n.example/bild</link></image>"
       "<link>http://n.example/artikel</link>",
       "", "http://n.example/artikel"},
      {"the first link wins", "<link>http://n.example/1</link><link>http://n.example/2</link>", "",
       "http://n.example/1"},
      {"no link and no base", "<link>seite.html</link>", "", "seite.html"},
      {"an empty href is no link", "<atom:link href=\"\"/><link>http://n.example/b</link>", "http://n.example/",
       "http://n.example/b"},
      {"an atom:link that is no alternate", "<atom:link rel=\"related\" href=\"http://n.example/r\"/>", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The root declares the atom prefix, which some rows use for links inside an RSS item.
    const std::string feed = "<rss xmlns:atom=\"http://www.w3.org/2005/Atom\"><channel><item><title>Eine Meldung</title>" +
                             c.item + "</item></channel></rss>";
    const std::vector<ticker::FeedEntry> entries = ticker::ReadFeed(feed, "", c.feedUrl);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].link, c.link);
  }
}

TEST(FeedReader, NoItemsInWhatIsNoFeed) {
  // Cut-off input such as a lone bracket or half a start tag must end the reading without an
  // entry. An entity whose value contains an item is not expanded into markup, and a comment that
  // is never closed hides what follows it.
  for (const std::string text : {"", "<html><body><p>Keine Nachrichten</p></body></html>", "<", "&", "<item",
                                 "<!DOCTYPE x [<!ENTITY a \"<item><title>Drin</title></item>\">]><x>&a;</x>",
                                 "<!-- <item><title>Kommentar</title></item>"}) {
    EXPECT_TRUE(ticker::ReadFeed(text, "", "").empty()) << text;
  }
}

// Sections without markers of their own are read as feeds, with all the list's rules.
TEST(FeedReader, ExtractItemsReadsSectionsWithoutMarkersAsFeeds) {
  // Has none of the marker keys. The url serves as the base for links, and the Content-Type
  // travels in the section under a key of its own.
  const ticker::IniSection section = {
      {"quelle", "Saale"}, {"url", "https://saale.example/feed/"}, {ticker::kContentTypeKey, "text/xml; charset=iso-8859-1"}};
  // Four items lead to three entries: the third headline equals the first once its run of blanks
  // is reduced to one, so it is dropped together with its link.
  const std::string feed =
      "<rss><channel>"
      "<item><title>Erste \xFC" "ber Halle</title><link>eins.html</link></item>"
      "<item><title>Tor</title><link>zwei.html</link></item>"
      "<item><title>Erste \xFC" "ber   Halle</title><link>doppelt.html</link></item>"
      "<item><title>Bekannte Meldung</title></item>"
      "</channel></rss>";
  ticker::NewsItemList known;
  ticker::NewsItem old;
  // Found again by its title alone, although the feed gives this item no link.
  old.title = "Bekannte Meldung";
  old.firstSeen = 1700000000;
  known.Append(old);
  ticker::NewsItemList items;
  int newCount = 0;
  ticker::ExtractItems(feed, section, known, items, newCount, 1766044800);
  ASSERT_EQ(items.Size(), 3u);
  EXPECT_EQ(items[0].title, u8"Erste über Halle");
  // The relative link was resolved against the section's url.
  EXPECT_EQ(items[0].link, "https://saale.example/feed/eins.html");
  EXPECT_EQ(items[1].title, "Saale");  // too short: the source's name
  EXPECT_EQ(items[1].index, 2);
  EXPECT_EQ(items[2].title, "Bekannte Meldung");
  // 3 and not 4, because the dropped repeat took no index.
  EXPECT_EQ(items[2].index, 3);
  EXPECT_EQ(items[2].firstSeen, 1700000000);
  EXPECT_EQ(items[2].source, "Saale");
  // The first headline and the source name standing in for Tor are new; the known one is listed
  // but not counted.
  EXPECT_EQ(newCount, 2);
}

TEST(FeedReader, EveryItemOfALargeFeed) {
  std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>Gro\xC3\x9F</title>";
  // Each description alone has 7500 characters, so 40 items come to more than 300000 bytes.
  for (int i = 1; i <= 40; ++i) {
    feed += "<item><title>Meldung " + std::to_string(i) + ": \xE2\x80\x9E" "Gl\xC3\xBChwein\xE2\x80\x9C</title><link>/n/" +
            std::to_string(i) + "</link><description><![CDATA[" + std::string(7500, 'x') + "]]></description></item>";
  }
  feed += "</channel></rss>";
  // Guards the test itself: if the items were made smaller, it would no longer show that a large
  // feed is read to its end.
  ASSERT_GT(feed.size(), 300000u);
  const std::vector<ticker::FeedEntry> entries = ticker::ReadFeed(feed, "", "http://n.example/rss");
  ASSERT_EQ(entries.size(), 40u);
  // The last entry shows that reading did not stop on the way and that titles are still decoded
  // there.
  EXPECT_EQ(entries[39].title, u8"Meldung 40: „Glühwein“");
  EXPECT_EQ(entries[39].link, "http://n.example/n/40");
}

}  // namespace

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" {
// The name, the C linkage and the parameter types have to match the runtime's function, because
// the linker does not compare the types.
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                             void (*free_hook)(const volatile void*));
// The number of heap bytes the whole process holds at the moment, including those allocated by
// other threads.
std::size_t __sanitizer_get_current_allocated_bytes(void);
}
#endif

namespace {

TEST(FeedReader, ElementNamesInAnyLetterCase) {
  // An end tag closes its element even when its letter case differs from the start tag's. The last
  // row shows that the image element is recognised in capitals too; otherwise the title Bild would
  // come first and win.
  const struct {
    const char* what;
    std::string feed;
    std::vector<Entry> entries;
  } cases[] = {
      {"RSS in capitals", "<RSS><CHANNEL><ITEM><TITLE>Erste Meldung</TITLE><LINK>http://n.example/1</LINK></ITEM>"
                          "</CHANNEL></RSS>",
       {{"Erste Meldung", "http://n.example/1"}}},
      {"mixed case, end tags in another case",
       "<rss><Channel><Item><Title>Erste Meldung</title><Link>http://n.example/1</LINK></item>"
       "<item><title>Zweite Meldung</TITLE><GUID isPermaLink=\"true\">http://n.example/2</Guid></ITEM></channel></rss>",
       {{"Erste Meldung", "http://n.example/1"}, {"Zweite Meldung", "http://n.example/2"}}},
      {"Atom in capitals", "<FEED xmlns=\"http://www.w3.org/2005/Atom\"><ENTRY><TITLE>Erste Meldung</TITLE>"
                           "<LINK HREF=\"http://n.example/1\"/></ENTRY></FEED>",
       {{"Erste Meldung", "http://n.example/1"}}},
      {"the picture's title in capitals is still the picture's",
       "<rss><item><IMAGE><TITLE>Bild</TITLE></IMAGE><TITLE>Echte Meldung</TITLE></item></rss>",
       {{"Echte Meldung", ""}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Entries(ticker::ReadFeed(c.feed, "", "")), c.entries) << c.what;
}

// Covers the Atom details that the fixtures do not single out: encoded titles, markup inside
// titles and the choice between several links and the id.
TEST(FeedReader, AtomGaps) {
  const std::string atom = "<feed xmlns=\"http://www.w3.org/2005/Atom\">";
  // The older format has a namespace of its own and allows a mode attribute on the title.
  const std::string atom03 = "<feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\">";
  // A base64 title is decoded first; if its type is HTML, tags are then removed and references
  // resolved. The text inside script and style elements goes with them, whether the markup is
  // escaped, real or in CDATA. Among the links, the first alternate with a web address wins over
  // an earlier one with another scheme, which is used only when nothing better follows. The id
  // stands in when there is no link, and only if it is a web address.
  const struct {
    const char* what;
    std::string feed;
    std::vector<Entry> entries;
  } cases[] = {
      {"Atom 0.3 base64 title",
       atom03 + "<entry><title mode=\"base64\">R2zDvGh3ZWluIGbDvHIgYWxsZQ==</title></entry></feed>",
       {{"Gl\xC3\xBChwein f\xC3\xBCr alle", ""}}},
      {"Atom 0.3 base64 HTML title",
       atom03 + "<entry><title mode=\"base64\" type=\"text/html\">PGI+RmV0dDwvYj4gdW5kICZhbXA7IG1hZ2Vy</title>"
                "</entry></feed>",
       {{"Fett und & mager", ""}}},
      {"script and style text dropped from an HTML title",
       atom + "<entry><title type=\"html\">Vor&lt;script&gt;alert(1)&lt;/script&gt; &lt;STYLE&gt;b{}&lt;/STYLE&gt;"
              "Nach</title></entry></feed>",
       {{"Vor Nach", ""}}},
      {"script text dropped from an XHTML title",
       atom + "<entry><title type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">Vor <script>alert(1)"
              "</script>Nach</div></title></entry></feed>",
       {{"Vor Nach", ""}}},
      {"script text dropped from a CDATA title",
       "<rss><item><title><![CDATA[Vor <script type=\"x\">var a = '<b>';</script>Nach]]></title></item></rss>",
       {{"Vor Nach", ""}}},
      {"the first alternate link with a web address",
       atom + "<entry><title>Eine Meldung</title><link href=\"gemini://n.example/1\"/>"
              "<link rel=\"alternate\" href=\"https://n.example/1\"/><link href=\"https://n.example/2\"/>"
              "</entry></feed>",
       {{"Eine Meldung", "https://n.example/1"}}},
      {"a link that is no web address, when there is no other",
       atom + "<entry><title>Eine Meldung</title><link href=\"gemini://n.example/1\"/></entry></feed>",
       {{"Eine Meldung", "gemini://n.example/1"}}},
      {"an id that is a web address is the link",
       atom + "<entry><id>https://n.example/artikel/7</id><title>Eine Meldung</title></entry></feed>",
       {{"Eine Meldung", "https://n.example/artikel/7"}}},
      {"an id that is no web address is not",
       atom + "<entry><id>tag:n.example,2026:7</id><title>Eine Meldung</title></entry></feed>",
       {{"Eine Meldung", ""}}},
      {"a link wins over the id",
       atom + "<entry><id>https://n.example/id/7</id><title>Eine Meldung</title><link href=\"/artikel/7\"/>"
              "</entry></feed>",
       {{"Eine Meldung", "http://feed.example/artikel/7"}}},
  };
  // The base address is needed by the last row, where a relative link has to beat a complete id.
  for (const auto& c : cases) EXPECT_EQ(Entries(ticker::ReadFeed(c.feed, "", "http://feed.example/")), c.entries) << c.what;
}

#if defined(__SANITIZE_ADDRESS__)
// The most heap held at once while the reader reads, beyond what was held before. The hook is
// installed at start-up, before any other thread runs, as the runtime asks.
std::atomic<bool> measuring{false};
// Written from the hook on whichever thread happens to allocate, hence atomic. Its constant
// initialiser takes effect before kHooks installs the hook.
std::atomic<std::size_t> peakBytes{0};

// Called by the runtime for each allocation, so it must not allocate memory itself or it would
// call itself again. It ignores the size passed in and asks for the current total, which already
// takes earlier frees into account.
void OnMalloc(const volatile void*, std::size_t) {
  if (!measuring) return;
  const std::size_t now = __sanitizer_get_current_allocated_bytes();
  std::size_t peak = peakBytes;
  // A failed exchange loads the stored value into peak, and the condition is then tested anew.
  // With now 150 and peak 100, another thread may store 200 first; the exchange fails, peak
  // becomes 200 and the loop ends without lowering the maximum.
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

// The hooks are installed as a pair. Freeing memory cannot raise the peak, so there is nothing to
// record.
void OnFree(const volatile void*) {}

// The initialiser of this constant does the installing, before main starts the tests. The result
// is kept so that it can be checked later.
const int kHooks = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);

// Returns how far the heap rose above its level at the start, with the returned entries included.
// The feed is built by the caller beforehand and does not count.
std::int64_t PeakHeapOfReading(const std::string& feed, std::vector<ticker::FeedEntry>& entries) {
  // Without the hook the peak would stay at its starting value, and the upper limits in the tests
  // would hold without anything having been measured.
  EXPECT_NE(kHooks, 0);
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  // Set before measuring starts. From here the value can only grow, so the unsigned subtraction
  // below cannot wrap around.
  peakBytes = before;
  // Switched on as late and off as early as possible, so that allocations by the test itself do
  // not enter the peak.
  measuring = true;
  entries = ticker::ReadFeed(feed, "", "http://feed.example/");
  measuring = false;
  return static_cast<std::int64_t>(peakBytes - before);
}

TEST(FeedReader, NestedRelativeBasesKeepMemoryLinear) {
  // 250 elements deep, each with a relative xml:base of 16 KB.
  std::string feed = "<feed xmlns=\"http://www.w3.org/2005/Atom\">";
  const std::string segment(16384, 'b');
  // The elements are never closed, so all 250 bases are in force when the entry is reached, and
  // the entry has to be read although the document breaks off.
  for (int i = 0; i < 250; ++i) feed += "<x xml:base=\"" + segment + "/\">";
  feed += "<entry><title>Tief unten</title><link href=\"seite.html\"/></entry>";
  std::vector<ticker::FeedEntry> entries;
  const std::int64_t peak = PeakHeapOfReading(feed, entries);
  ASSERT_EQ(entries.size(), 1u);
  // Checks only how the link begins and leaves open how much of the nested path it contains.
  EXPECT_EQ(entries[0].link.rfind("http://feed.example/", 0), 0u);
  // The feed has about 4.1 million bytes, which sets the limit near 82 million. Storing the
  // complete resolved base at each level would take 16385 * (1 + 2 + ... + 250), about 514 million
  // bytes, and fail.
  EXPECT_LT(peak, static_cast<std::int64_t>(20 * feed.size())) << "peak " << peak << " for " << feed.size();
}

TEST(FeedReader, AHugeTitleIsCutBeforeItIsDecoded) {
  std::string feed = "<rss><item><title>";
  // 50 * 1048576 = 52428800 characters in a single title.
  feed.append(50u << 20, 'x');
  feed += "</title></item></rss>";
  std::vector<ticker::FeedEntry> entries;
  const std::int64_t peak = PeakHeapOfReading(feed, entries);
  ASSERT_EQ(entries.size(), 1u);
  // The title is cut to its first 16384 characters, and the entry is kept.
  EXPECT_EQ(entries[0].title, std::string(16384, 'x'));
  // The limit is 1048576 bytes, a fiftieth of the title, so even one full copy of it made while
  // reading would fail the test.
  EXPECT_LT(peak, 1 << 20) << "peak " << peak;
}
#endif

}  // namespace
