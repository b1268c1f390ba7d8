// The own-sources sub-page with sites and OPML files: "Hinzu" given a site's address finds the
// feed its page names (one taken at once, several offered, none refused), and OPML files come in
// and go out. Message boxes, the feed choice and the file dialogs are the test's roles, so
// nothing modal waits; the sites are loopback servers.
// The socket helpers first: Winsock 2 must come before the Win32 headers the page brings.
#include "native/net/current_folder.h"
#include "native/net/loopback_server.h"
#include "ticker/pages/ticker_page.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "res/ticker_pages_ids.h"
#include "support/pump.h"
#include "support/recording_shell.h"
#include "support/settings_sandbox.h"
#include "support/test_ids.h"
#include "system/settings_store.h"
#include "ticker/core/opml.h"
#include "ticker/pages/feed_choice.h"
#include "ticker/runtime/news_load_thread.h"

namespace {

// Drives the page's own controls by button clicks while loopback servers play the web sites and
// one Questions object answers every message box, feed choice and file dialog. What the page asks
// is recorded in `boxes` and `offered`; what it gets back comes from `choice` and `filePath`,
// which a case sets before it clicks. Clicks are sent, not posted, so the checks can follow
// directly; only the link case has to pump messages until its boxes have come. Results are read
// from the settings, from the rows of the page or from the exported file. The last case tests the
// feed choice dialog by itself.
struct Box {
  std::string text;
  std::string title;
};

// The length counts bytes, so a UTF-8 letter such as \xC3\xA4 adds two.
std::string Ok(const std::string& type, const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

const char* const kFeed = "<rss><channel><item><title>Eins</title><link>http://a/</link></item></channel></rss>";

std::string Page(const std::string& head) { return "<html><head>" + head + "</head><body>Blog</body></html>"; }

// A site: "/" and "/blog/" are pages, "/feed.xml" and "/blog/atom" feeds.
testsupport::Reply Site(const std::string& request, const std::string& onePage, const std::string& twoPage) {
  // True if the request starts with this GET. The space after the path makes it match whole:
  // "/one" does not answer for "/one2".
  auto is = [&](const char* path) { return request.rfind(std::string("GET ") + path + " ", 0) == 0; };
  if (is("/one")) return {Ok("text/html", onePage)};
  if (is("/two")) return {Ok("text/html; charset=utf-8", twoPage)};
  if (is("/feed.xml")) return {Ok("application/rss+xml", kFeed)};
  if (is("/blog/atom"))
    return {Ok("application/atom+xml",
               "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>Atom eins</title></entry></feed>")};
  // Any other path is a good page without a feed link, so "/none" is refused for its content and
  // not for an HTTP error.
  return {Ok("text/html", Page("<title>Nichts</title>"))};
}

class OwnSourcesTest : public ::testing::Test {
 protected:
  // Records each box, the feeds offered and answers for the file dialogs; every question
  // answered yes.
  struct Questions final : ticker::MessageBoxes, ticker::FeedChooser, ticker::FileDialogs {
    // Keeps a reference to the fixture, where the records and the prepared answers live, so that
    // the cases can reach them directly.
    explicit Questions(OwnSourcesTest& test) : test(test) {}
    int Show(HWND, const std::string& text, const std::string& title, UINT type) override {
      test.boxes.push_back({text, title});
      // Only the button bits are compared, so icons and default buttons do not matter: MB_YESNO |
      // MB_ICONQUESTION is 0x24, and masked it is 4, MB_YESNO again. Boxes without a yes get IDOK.
      return (type & MB_TYPEMASK) == MB_YESNOCANCEL || (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
    int Choose(HWND, const std::vector<ticker::FeedLink>& links) override {
      test.offered = links;
      // An index into the offered links; -1, the initial value, stands for cancelling.
      return test.choice;
    }
    bool Open(HWND, const fw::FileDialogOptions&, std::string& path) override {
      path = test.filePath;
      // An empty `filePath` plays the cancelled dialog.
      return !test.filePath.empty();
    }
    bool Save(HWND owner, const fw::FileDialogOptions& options, std::string& path) override {
      return Open(owner, options, path);
    }
    OwnSourcesTest& test;
  };

  // Called by each case and not by SetUp, because some cases first store sources that the page has
  // to find when it is created. The parent must exist before runtime and page, which both take its
  // handle.
  void Open() {
    ASSERT_TRUE(parent.Create(IDD_TEST_DIALOG, nullptr));
    runtime.Start(parent.Hwnd());
    ASSERT_TRUE(page.Create(parent.Hwnd()));
  }
  ticker::OwnSourcesPage& Own() { return page.OwnSources(); }
  void Add(const std::string& name, const std::string& address) {
    Own().FillEdits(name, address);
    ::SendMessageA(Own().Item(IDB_OWN_ADD), BM_CLICK, 0, 0);
  }
  void Click(int id) { ::SendMessageA(Own().Item(id), BM_CLICK, 0, 0); }
  // A name that is not stored gives "".
  std::string Stored(const std::string& name) { return sys::Settings().GetString("Eigene-Newsquellen", name, ""); }

  // The order of the members counts: the sandbox is in place before runtime and page are given the
  // settings, and it goes only after them.
  testsupport::SettingsSandbox sandbox;
  testsupport::CurrentFolderScope folder;
  fw::Dialog parent;
  std::vector<Box> boxes;
  std::vector<ticker::FeedLink> offered;
  int choice = -1;
  std::string filePath;
  // Stands before runtime and page because both are given it, the page three times: for the boxes,
  // the feed choice and the file dialogs. It gets the fixture while later members do not exist
  // yet, which works because it only stores the reference.
  Questions questions{*this};
  testsupport::RecordingShell shell;
  ticker::TickerRuntime runtime{sys::Settings(), questions};
  ticker::TickerPage page{runtime, sys::Settings(), shell, questions, ticker::SystemPageFetcher(), questions,
                          questions};
};

TEST_F(OwnSourcesTest, ASitesAddressFindsItsFeeds) {
  // The page at "/one" names two feeds, but one of them has a javascript address and must not
  // count, which leaves a single one. At "/two" both links are usable, one given from the root and
  // one relative to the page.
  testsupport::LoopbackServer server([](const std::string& request, int) {
    return Site(request,
                Page("<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Blog\" href=\"feed.xml\">"
                     "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Böse\" href=\"javascript:x()\">"),
                Page("<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Beitr\xC3\xA4ge\" href=\"/feed.xml\">"
                     "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"Kommentare\" href=\"" +
                     std::string("blog/atom") + "\">"));
  });
  Open();
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());

  // One feed on the page: taken at once, with the feed's address.
  Add("Eins", base + "/one");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(offered.empty()) << "one feed needs no choice";
  EXPECT_EQ(Stored("Eins"), base + "/feed.xml");
  EXPECT_EQ(Own().ItemText(IDE_OWN_ADDRESS), base + "/feed.xml");
  ASSERT_EQ(Own().RowCount(), 1);
  EXPECT_EQ(Own().RowText(0, 1), base + "/feed.xml");

  // Two: offered with their titles; cancelling stores nothing and says nothing.
  choice = -1;
  Add("Zwei", base + "/two");
  ASSERT_EQ(offered.size(), 2u);
  // The page sends the title in UTF-8 (C3 A4); it arrives as the single Windows-1252 byte E4.
  EXPECT_EQ(offered[0].title, "Beitr\xE4ge");
  EXPECT_EQ(offered[0].address, base + "/feed.xml");
  EXPECT_EQ(offered[1].title, "Kommentare");
  EXPECT_EQ(offered[1].address, base + "/blog/atom");
  EXPECT_EQ(Stored("Zwei"), "");
  EXPECT_EQ(Own().RowCount(), 1);
  EXPECT_TRUE(boxes.empty());
  // The second chosen: an Atom feed, stored under the name given.
  choice = 1;
  Add("Zwei", base + "/two");
  EXPECT_EQ(Stored("Zwei"), base + "/blog/atom");
  // A second section holds the load switch under the same name. The default 0 makes a missing
  // entry show, so adding must have stored the 1.
  EXPECT_EQ(sys::Settings().GetInt("Eigene-Newsquellen_Laden", "Zwei", 0, -1, -1), 1);
  EXPECT_EQ(Own().RowCount(), 2);

  // None: refused as before.
  offered.clear();
  Add("Drei", base + "/none");
  EXPECT_TRUE(offered.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Fehler (1)");
  EXPECT_EQ(boxes[0].text, "Das ist keine geeignete Quelle\n" + base + "/none");
  EXPECT_EQ(Stored("Drei"), "");
  EXPECT_EQ(Own().RowCount(), 2);
}

TEST_F(OwnSourcesTest, ASiteThatRedirectsHasItsLinksReadWhereItLanded) {
  testsupport::LoopbackServer server([](const std::string& request, int) {
    // The answer leads to "/blog/", whose link is just "atom". Read from there it gives
    // "/blog/atom"; read from "/start" it would wrongly give "/atom".
    if (request.rfind("GET /start ", 0) == 0) return testsupport::Reply{"HTTP/1.1 301 Moved\r\nLocation: /blog/\r\n\r\n"};
    if (request.rfind("GET /blog/ ", 0) == 0)
      return testsupport::Reply{Ok("text/html", Page("<link rel=\"alternate\" type=\"application/atom+xml\" href=\"atom\">"))};
    return Site(request, "", "");
  });
  Open();
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
  Add("Umzug", base + "/start");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Stored("Umzug"), base + "/blog/atom");
}

TEST_F(OwnSourcesTest, AFeedAddressIsStillTakenAsItIs) {
  testsupport::LoopbackServer server([](const std::string& request, int) { return Site(request, "", ""); });
  Open();
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/feed.xml";
  Add("", address);
  EXPECT_TRUE(boxes.empty());
  // Without a name the source gets one made from a number.
  EXPECT_EQ(Stored("News-1"), address);
  // A single request: the address is fetched once to check it, and a feed found there needs no
  // further look for links.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(OwnSourcesTest, ATickerIniLinkToASiteOffersItsFeedAsAnOwnSource) {
  testsupport::LoopbackServer server([](const std::string& request, int) {
    return Site(request, Page("<link rel=\"alternate\" type=\"application/rss+xml\" href=\"feed.xml\">"), "");
  });
  Open();
  const std::string site = "http://127.0.0.1:" + std::to_string(server.Port()) + "/one";
  EXPECT_TRUE(page.HandleLinkAction("flurrix:x&aktion=tickerini&url=" + site));
  // The answer about the site arrives through the message loop, hence the pumping for up to 5
  // seconds. An ASSERT, because the lines below index three boxes.
  ASSERT_TRUE(testsupport::PumpUntil([&] { return boxes.size() >= 3; }, 5000));
  EXPECT_EQ(boxes[0].title, "Achtung");  // as an INI?
  EXPECT_EQ(boxes[1].title, "Achtung");  // trusted?
  EXPECT_EQ(boxes[2].title, "Hinweis");
  EXPECT_EQ(boxes[2].text, "\"" + site +
                               "\" ist keine Ticker-INI, bietet aber Newsquellen an.\nMit \"Hinzu\" k\xF6nnen Sie sie als "
                               "eigene Newsquelle eintragen.");
  EXPECT_EQ(page.SubPageShown(), 1);
  // The site's address is filled in, not the feed's; the click on "Hinzu" below finds the feed and
  // stores that address instead.
  EXPECT_EQ(Own().ItemText(IDE_OWN_ADDRESS), site);
  EXPECT_FALSE(page.Ticker().LoadThread().Running());
  EXPECT_EQ(Own().RowCount(), 0) << "nothing stored before the user adds it";
  ::SendMessageA(Own().Item(IDB_OWN_ADD), BM_CLICK, 0, 0);
  EXPECT_EQ(Stored("News-1"), "http://127.0.0.1:" + std::to_string(server.Port()) + "/feed.xml");
}

TEST_F(OwnSourcesTest, OpmlImportTakesNewWebFeedsAndSaysWhatItSkipped) {
  sys::Settings().PutString("Eigene-Newsquellen", "Tagesblatt", "http://news.example/rss");
  // Switched off on purpose, to show that importing a file which lists the same source does not
  // switch it on again.
  sys::Settings().PutInt("Eigene-Newsquellen_Laden", "Tagesblatt", 0);
  Open();
  filePath = (folder.Folder() / "abos.opml").string();
  testsupport::WriteFile(filePath,
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"2.0\"><body>"
                         "<outline text=\"Nachrichten\"><outline text=\"Tagesblatt\" xmlUrl=\"http://NEWS.example/rss\"/>"
                         "<outline text=\"Gr\xC3\xBC\xC3\x9F" "e\" xmlUrl=\"https://gruss.example/atom\"/></outline>"
                         "<outline text=\"Lokal\" xmlUrl=\"file:///C:/x.xml\"/>"
                         "<outline title=\"Sport\" text=\"s\" xmlUrl=\"http://sport.example/feed\"/></body></opml>");
  Click(IDB_OWN_IMPORT);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "OPML-Import");
  EXPECT_EQ(boxes[0].text, "2 Quellen \xFC" "bernommen, 2 \xFC" "bersprungen");
  // UTF-8 in the file, Windows-1252 in the settings. The name is split because the "e" would be
  // read as part of the hex escape.
  EXPECT_EQ(Stored("Gr\xFC\xDF" "e"), "https://gruss.example/atom");
  EXPECT_EQ(Stored("Sport"), "http://sport.example/feed");
  EXPECT_EQ(sys::Settings().GetInt("Eigene-Newsquellen_Laden", "Sport", 0, -1, -1), 1);
  // The default is 1 here, so the 0 can only come from the entry stored before the import.
  EXPECT_EQ(sys::Settings().GetInt("Eigene-Newsquellen_Laden", "Tagesblatt", 1, -1, -1), 0) << "kept as it was";
  EXPECT_EQ(Own().RowCount(), 3);

  // Not OPML: said so, nothing taken.
  boxes.clear();
  testsupport::WriteFile(filePath, "<html>kein OPML</html>");
  Click(IDB_OWN_IMPORT);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Das ist keine OPML-Datei:\n" + filePath);
  EXPECT_EQ(Own().RowCount(), 3);
  // A cancelled file dialog does nothing.
  boxes.clear();
  // Makes Questions::Open return false, as after a press on cancel.
  filePath.clear();
  Click(IDB_OWN_IMPORT);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OwnSourcesTest, OpmlExportWritesEveryOwnSourceInUtf8) {
  sys::Settings().PutString("Eigene-Newsquellen", "Gr\xFC\xDF" "e", "http://gruss.example/rss");
  sys::Settings().PutInt("Eigene-Newsquellen_Laden", "Gr\xFC\xDF" "e", 1);
  // Has no load switch at all and must be exported all the same.
  sys::Settings().PutString("Eigene-Newsquellen", "Aus", "https://aus.example/atom");
  Open();
  filePath = (folder.Folder() / "export.opml").string();
  Click(IDB_OWN_EXPORT);
  EXPECT_TRUE(boxes.empty());
  const std::string written = testsupport::ReadFile(filePath);
  EXPECT_NE(written.find("encoding=\"UTF-8\""), std::string::npos);
  EXPECT_NE(written.find("<opml version=\"2.0\">"), std::string::npos);
  // The stored bytes FC and DF have to come out as the UTF-8 pairs C3 BC and C3 9F.
  EXPECT_NE(written.find("text=\"Gr\xC3\xBC\xC3\x9F" "e\""), std::string::npos) << written;
  const ticker::OpmlDocument back = ticker::ReadOpml(written);
  ASSERT_EQ(back.feeds.size(), 2u);
  // Read back into another program's list: the same two sources.
  std::vector<std::string> addresses{back.feeds[0].address, back.feeds[1].address};
  // Sorted because the order of sources in the file is not part of what is checked. "http:" comes
  // before "https" since the colon sorts before the "s".
  std::sort(addresses.begin(), addresses.end());
  EXPECT_EQ(addresses, (std::vector<std::string>{"http://gruss.example/rss", "https://aus.example/atom"}));
}

TEST(FeedChoice, ListsTitlesAndGivesTheChosenRow) {
  // The first link keeps its default kind, the second gets no title, so that its row has to fall
  // back to the address.
  std::vector<ticker::FeedLink> links(2);
  links[0].address = "http://s.example/rss";
  links[0].title = "Beitr\xE4ge";
  links[1].address = "http://s.example/atom";
  links[1].kind = ticker::FeedKind::kAtom;
  ticker::FeedChoice choice(links);
  // Created without a modal loop, so the test can fill in the part of the user itself.
  ASSERT_TRUE(choice.Create(nullptr));
  HWND list = choice.Item(IDL_FEED_CHOICE_LIST);
  ASSERT_EQ(ListView_GetItemCount(list), 2);
  char text[256] = {};
  ListView_GetItemText(list, 0, 0, text, sizeof text);
  EXPECT_STREQ(text, "Beitr\xE4ge");
  ListView_GetItemText(list, 1, 0, text, sizeof text);
  EXPECT_STREQ(text, "http://s.example/atom") << "a feed without a title shows its address";
  ListView_GetItemText(list, 1, 1, text, sizeof text);
  EXPECT_STREQ(text, "Atom");
  // Selects the second row as a click would; the OK command sent next must take the choice from
  // this selection.
  ListView_SetItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ::SendMessageA(choice.Hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // Rows follow the order of the links, so row 1 is also the index of the Atom feed in `links`.
  EXPECT_EQ(choice.Chosen(), 1);
}

}  // namespace
