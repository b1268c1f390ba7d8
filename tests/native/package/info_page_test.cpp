/*
 * Compares the HTML that BuildInfoPage makes from a set of texts, first as a whole page and then
 * in the parts that depend on what a sender typed. Texts supplies harmless values, and the later
 * tests replace single fields before building the page again. Together they pin two rules: markup
 * characters come out as entities, and a homepage becomes a link only if it passes as a web
 * address.
 */
#include <gtest/gtest.h>

#include "package/core/info_page.h"

namespace {

package::InfoTexts Texts() {
  package::InfoTexts t;
  t.customised = "Angepasst:";
  t.makerSite = "https://brightmoor.example/";
  t.programName = "Glimmerfall";
  t.name = "Anton";
  t.homepage = "Keine";
  t.theme = "Thema";
  // The line break inside the message lets WholePage show that it comes out as <br> followed by
  // the same break.
  t.message = "Hallo\r\nWelt";
  return t;
}

TEST(InfoPage, WholePage) {
  EXPECT_EQ(package::BuildInfoPage(Texts()),
            "Angepasst:<br><a href=\"https://brightmoor.example/?seite=Freeware&SID=Glimmerfall\">"
            "https://brightmoor.example/</a><br><br>"
            "<style>body,td,th,pre     {font-family:Verdana,Arial; font-size:12px; color:#000000; "
            "background-color:#fffefe; text-decoration:none;}</style><TABLE><tr><TD>Erstellt von </td><td>:</td>"
            "<TD><b>Anton</TD></tr><tr><td>Thema </td><td>:</td><td><b>Thema</td></tr><tr><td>Homepage von Anton"
            "</td><td>:</td><td><b>Keine</td></tr></TABLE><br>Nachricht von <b>Anton</b>:<br>\r\n<hr>Hallo<br>\r\n"
            "Welt<hr><br>\r\n");
}

TEST(InfoPage, SenderTextsAreEscaped) {
  package::InfoTexts t = Texts();
  t.name = "<script>x</script>";
  t.theme = "a&b";
  t.message = "\"<img src=x onerror=alert(1)>\"";
  // Not a web address, so it must appear in the table cell as plain text, without an <a> around
  // it.
  t.homepage = "javascript:alert(1)";
  const std::string page = package::BuildInfoPage(t);
  // The page has no script or image tag of its own, so a hit could only come from the sender's
  // texts.
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("<b>&lt;script&gt;x&lt;/script&gt;</TD>"), std::string::npos);
  EXPECT_NE(page.find("<b>a&amp;b</td>"), std::string::npos);
  EXPECT_NE(page.find("&quot;&lt;img src=x onerror=alert(1)&gt;&quot;"), std::string::npos);
  EXPECT_NE(page.find("<td><b>javascript:alert(1)</td>"), std::string::npos);  // text, no link
}

TEST(InfoPage, WebHomepageBecomesALink) {
  package::InfoTexts t = Texts();
  // Both the href and the visible text must carry the escaped form, with & as &amp; and the angle
  // brackets as entities.
  t.homepage = "http://example.org/?a=1&b=<2>";
  EXPECT_NE(package::BuildInfoPage(t).find("<a href=\"http://example.org/?a=1&amp;b=&lt;2&gt;\">"
                                            "http://example.org/?a=1&amp;b=&lt;2&gt;</a>"),
            std::string::npos);
  // An address with a quote in it is no web address: it stays text, escaped.
  t.homepage = "http://example.org/?a=1&b=\"2\"";
  const std::string page = package::BuildInfoPage(t);
  // The search includes the host because the page still holds the maker's own link.
  EXPECT_EQ(page.find("<a href=\"http://example.org/?a"), std::string::npos);
  EXPECT_NE(page.find("<b>http://example.org/?a=1&amp;b=&quot;2&quot;</td>"), std::string::npos);
}

}  // namespace
