// The ticker page over a running ticker on real windows: the load button's address rules, the
// trust question, the countdown, own sources, link actions, a load stopped by the next one and
// loads asked for while one stops. Message boxes and the shell are the test's roles,
// so nothing modal waits.
// The socket helpers first: Winsock 2 must come before the Win32 headers the page brings.
#include "native/net/current_folder.h"
#include "native/net/loopback_server.h"
#include "ticker/pages/ticker_page.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "app/main_dialog.h"
#include "res/main_window_ids.h"
#include "res/ticker_pages_ids.h"
#include "support/pump.h"
#include "support/recording_shell.h"
#include "support/settings_sandbox.h"
#include "support/test_ids.h"
#include "system/core/program_info.h"
#include "system/registry_values.h"
#include "system/settings_store.h"
#include "ticker/core/file_names.h"
#include "ticker/core/news_loader.h"

namespace {

using testsupport::Pump;
using testsupport::PumpUntil;

// One message box as it was asked for. The type holds icon and buttons together, so tests mask it:
// MB_ICONMASK for the icon, 0xF for the set of buttons.
struct Box {
  std::string text;
  std::string title;
  UINT type;
};

// A complete reply: Content-Length counts the bytes of the body, so the reader knows where it
// ends. The replies that must leave a load waiting are written by hand without this header.
std::string Ok(const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class TickerPageTest : public ::testing::Test {
 protected:
  // Records each box and gives the test's answer.
  struct RecordedBoxes final : ticker::MessageBoxes {
    // Keeps a reference to the fixture and reads its answer at the time of the call, so a test can
    // change the answer between two questions.
    explicit RecordedBoxes(TickerPageTest& test) : test(test) {}
    int Show(HWND, const std::string& text, const std::string& title, UINT type) override {
      test.boxes.push_back({text, title, type});
      return test.answer;
    }
    TickerPageTest& test;
  };

  // Called by the tests and not by SetUp, so that they can store settings or write the INI copy
  // first. The runtime is started on the parent window before the page is created over it.
  void Open() {
    ASSERT_TRUE(parent.Create(IDD_TEST_DIALOG, nullptr));
    runtime.Start(parent.Hwnd());
    ASSERT_TRUE(page.Create(parent.Hwnd()));
  }
  ticker::TickerSubPage& Sub() { return page.Ticker(); }
  // CB_SETCURSEL changes the selection without telling the dialog, so the notification a user's
  // choice would bring is sent by hand.
  void Select(HWND dialog, int id, int index, int code = CBN_SELCHANGE) {
    ::SendMessageA(::GetDlgItem(dialog, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  }
  // Setting the text from code does not count as typing, so the edit notification follows
  // explicitly. On it the page stores the address, which the first test reads back from the Url
  // setting.
  void TypeAddress(const std::string& address) {
    HWND box = Sub().Item(IDC_TICKER_URL);
    ::SetWindowTextA(box, address.c_str());
    ::SendMessageA(Sub().Hwnd(), WM_COMMAND, MAKEWPARAM(IDC_TICKER_URL, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(box));
  }
  std::string Status() { return Sub().ItemText(IDT_TICKER_STATUS); }
  void LoadAskedForWhileOneStops(const std::function<void(const std::string& address)>& meanwhile);

  // The members are destroyed in reverse order, so the page goes first, then the runtime, then the
  // shell and the boxes they refer to. The sandbox and the folder, needed for settings and for
  // relative paths such as Temp\*.tmp, outlast them.
  testsupport::SettingsSandbox sandbox;
  testsupport::CurrentFolderScope folder;
  fw::Dialog parent;
  std::vector<Box> boxes;
  int answer = IDYES;
  RecordedBoxes recordedBoxes{*this};
  testsupport::RecordingShell shell;
  ticker::TickerRuntime runtime{sys::Settings(), recordedBoxes};
  ticker::TickerPage page{runtime, sys::Settings(), shell, recordedBoxes};
};

TEST_F(TickerPageTest, TooShortAddressIsToldOnlyWhenTheUserAsked) {
  Open();
  TypeAddress("http://x");
  EXPECT_EQ(sys::Settings().GetString("Ticker", "Url", ""), "http://x");
  // The argument tells whether the user asked for the load. With false the same short address is
  // turned down without a box, so an automatic load cannot bother anyone.
  Sub().StartNewsLoad(false);
  EXPECT_TRUE(boxes.empty());
  Sub().StartNewsLoad(true);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Achtung");
  EXPECT_EQ(boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  // The umlauts and the sharp s are single bytes such as DF, because the box text is in the ANSI
  // code page and not in UTF-8.
  EXPECT_EQ(boxes[0].text,
            "Geben Sie bitte die Internetadresse der Ticker-INI an.\r\n\r\nWenn Sie wollen, da\xDF die bei Brightmoor "
            "freigegebenen Tickernews geladen werden, tippen Sie bitte \"#default\" ein.\r\n\r\nWollen Sie, da\xDF nur "
            "eigene Newsquellen geladen werden, tippen Sie bitte \"#nur eigene\" ein.\r\n");
  EXPECT_FALSE(Sub().LoadThread().Running());
  // A load that was refused leaves no time behind, so it does not count as the last update.
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "last_update", 0, -1, -1), 0);

  TypeAddress("#nur eigene");
  Sub().StartNewsLoad(true);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "");
  // rfind with position 0 looks for the text at the very start, so this checks the beginning of
  // the message and leaves the rest open.
  EXPECT_EQ(boxes[1].text.rfind("Es sind keine eigenen Newsquellen eingetragen/freigegeben\n", 0), 0u);
}

TEST_F(TickerPageTest, TrustQuestionThenLoadIntoThePreviewStrip) {
  // Declared before the server, whose handler captures it by reference. The port is known once the
  // server runs, and the address is filled in before the page sends its first request.
  std::string base;
  testsupport::LoopbackServer server([&](const std::string& request, int) {
    testsupport::Reply reply;
    if (request.find("GET /gfl.ini") == 0)
      reply.bytes = Ok("[Glimmerfall]\n[News-Wetter]\nurl=" + base + "/feed.xml\ntitle=Das Wetter\n");
    else
      reply.bytes = Ok("<item><title>Schnee im Tal</title><link>http://w.example/1</link></item>"
                       "<item><title>Sonne am Berg</title><link>http://w.example/2</link></item>");
    return reply;
  });
  base = "http://127.0.0.1:" + std::to_string(server.Port());
  sys::Settings().PutInt("Download", "News-Wetter", 1);
  Open();
  TypeAddress(base + "/gfl.ini");

  // With No the address must be neither asked for nor remembered. The server's empty request list
  // shows that the question comes before the network.
  answer = IDNO;
  Sub().StartNewsLoad(true);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Kennen/Vertrauen Sie der folgenden Internetadresse ?\n\"" + base + "/gfl.ini\"");
  EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(sys::Settings().GetString("Ticker", "UrlOK", ""), "");

  answer = IDYES;
  Sub().StartNewsLoad(true);
  EXPECT_EQ(sys::Settings().GetString("Ticker", "UrlOK", ""), base + "/gfl.ini");
  // The status text arrives by a message from the load thread, so messages are pumped until the
  // two items of the feed are counted in it.
  ASSERT_TRUE(PumpUntil([&] { return Status() == "Bin Bereit (Neue Nachrichten:2)"; }, 10000)) << Status();
  // The thread posts its news just before it ends.
  ASSERT_TRUE(PumpUntil([&] { return !Sub().LoadThread().Running(); }, 5000));
  EXPECT_EQ(Sub().LoadThread().ExitCode(), ticker::kLoadThreadExitCode);
  ASSERT_EQ(Sub().Preview().Items().Size(), 2u);
  EXPECT_TRUE(Sub().Preview().Items().Contains("Schnee im Tal"));
  EXPECT_FALSE(Sub().Bar().IsOpen());
  EXPECT_NE(sys::Settings().GetInt("Ticker", "last_update", 0, -1, -1), 0);
  // The download list shows the source, checked; the address went on top of the history.
  HWND list = Sub().Item(IDL_TICKER_DOWNLOADS);
  ASSERT_EQ(ListView_GetItemCount(list), 1);
  EXPECT_TRUE(ListView_GetCheckState(list, 0));
  EXPECT_EQ(Sub().AddressEntries().front(), base + "/gfl.ini");

  // Known now: no second question.
  Sub().StartNewsLoad(true);
  // Still the two boxes from before: the address stored in UrlOK lets this load start without
  // asking.
  EXPECT_EQ(boxes.size(), 2u);
  ASSERT_TRUE(PumpUntil([&] { return !Sub().LoadThread().Running(); }, 10000));
}

TEST_F(TickerPageTest, AWholeOwnFeedReachesTheStripWithItsFirstFiveItems) {
  // 40 items in 300 KB, UTF-8 with typographic quotes and umlauts, as news sites send them.
  std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>Harz</title>";
  // The filler alone makes 40 times 7400, or 296000 bytes, and titles, links and tags take the
  // feed over the 300000 asserted below.
  for (int i = 1; i <= 40; ++i) {
    // The literal is split after \x9F because a hex escape runs on over further hex digits and
    // would otherwise swallow the e of the next word.
    feed += "<item><title>Meldung " + std::to_string(i) +
            ": \xE2\x80\x9EGl\xC3\xBChwein\xE2\x80\x9C in Wernigerode \xE2\x80\x93 Stra\xC3\x9F" "en voll</title>"
            "<link>/artikel/" + std::to_string(i) + "?a=1&amp;b=2</link><description><![CDATA[" +
            std::string(7400, 'x') + "]]></description></item>\n";
  }
  feed += "</channel></rss>\n";
  ASSERT_GT(feed.size(), 300000u);
  testsupport::LoopbackServer server(testsupport::Always({Ok(feed)}));
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/feed.xml";
  // An own source takes two entries under the same name: its address in one section and the switch
  // that has it loaded in the other.
  sys::Settings().PutString("Eigene-Newsquellen", "Harz", address);
  sys::Settings().PutInt("Eigene-Newsquellen_Laden", "Harz", 1);
  Open();
  TypeAddress("#nur eigene");
  Sub().StartNewsLoad(true);
  // The status counts the 40 items the feed brought, while the strip below holds five of them.
  ASSERT_TRUE(PumpUntil([&] { return Status() == "Bin Bereit (Neue Nachrichten:40)"; }, 15000)) << Status();
  EXPECT_TRUE(boxes.empty());

  // The five first items of the feed, newest first (seen together: the later position first).
  const ticker::NewsItemList& shown = Sub().Preview().Items();
  ASSERT_EQ(shown.Size(), 5u);
  for (std::size_t i = 0; i < shown.Size(); ++i) {
    // The order is reversed: index 0 holds item 5 and index 4 holds item 1.
    const std::string n = std::to_string(5 - i);
    // As the feed wrote it: items hold UTF-8.
    EXPECT_EQ(shown[i].title, "Meldung " + n + ": \xE2\x80\x9EGl\xC3\xBChwein\xE2\x80\x9C in Wernigerode \xE2\x80\x93 Stra\xC3\x9F" "en voll");
    // The feed gives a path without a host and writes the ampersand as an entity. The item must
    // hold the address completed from that of the feed, with the entity decoded.
    EXPECT_EQ(shown[i].link, "http://127.0.0.1:" + std::to_string(server.Port()) + "/artikel/" + n + "?a=1&b=2");
    EXPECT_EQ(shown[i].source, "Harz");
    EXPECT_GT(shown[i].width, 0);
  }
}

TEST_F(TickerPageTest, NotATickerIniIsRefusedWithItsBody) {
  testsupport::LoopbackServer server(testsupport::Always({Ok("just a page")}));
  Open();
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/page.html";
  TypeAddress(address);
  Sub().StartNewsLoad(true);
  // The first box is the trust question, answered with Yes by default, and the second is the
  // refusal. Nothing is pumped in between: an address not yet known is fetched and judged before
  // StartNewsLoad returns.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Fehler (2)");
  EXPECT_EQ(boxes[1].text, "Das ist keine geeignete Quelle\n" + address + "\njust a page");
  EXPECT_FALSE(Sub().LoadThread().Running());
  // Although the user said yes, the address is not remembered, because what it delivered was no
  // ticker INI.
  EXPECT_EQ(sys::Settings().GetString("Ticker", "UrlOK", ""), "");
}

TEST_F(TickerPageTest, ThreeHoursStoredAndCountedDown) {
  Open();
  Select(Sub().Hwnd(), IDC_TICKER_AUTO_UPDATE, 3);
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "m_auto_update", 0, -1, -1), 3);
  char text[64] = {};
  ::SendMessageA(Sub().Item(IDC_TICKER_AUTO_UPDATE), CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Nach 3 Stunden");
  EXPECT_EQ(Sub().ItemText(IDT_TICKER_COUNTDOWN), "");
  // A load started ten minutes ago.
  page.Destroy();
  runtime.Shutdown();
  // Three hours are 10800 seconds; less the 600 that have passed, 10200 remain, which is 02:50:00.
  // The check below also accepts the next two seconds, since the clock runs on while the page
  // opens.
  sys::Settings().PutInt("Ticker", "last_update", static_cast<int>(::time(nullptr)) - 600);
  ticker::TickerRuntime running{sys::Settings()};
  ticker::TickerPage again(running, sys::Settings());
  running.Start(parent.Hwnd());
  ASSERT_TRUE(again.Create(parent.Hwnd()));
  ASSERT_TRUE(PumpUntil([&] { return !again.Ticker().ItemText(IDT_TICKER_COUNTDOWN).empty(); }, 3000));
  const std::string shown = again.Ticker().ItemText(IDT_TICKER_COUNTDOWN);
  EXPECT_TRUE(shown == "02:50:00" || shown == "02:49:59" || shown == "02:49:58") << shown;
}

TEST_F(TickerPageTest, BarFollowsItsBoxAndTheBoxFollowsTheBar) {
  Open();
  HWND box = Sub().Item(IDX_TICKER_BAR);
  EXPECT_FALSE(Sub().Bar().IsOpen());
  ::SendMessageA(box, BM_CLICK, 0, 0);
  ASSERT_TRUE(Sub().Bar().IsOpen());
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "show", 0, -1, -1), 1);
  // Both strips are filled from the same news, and the bar takes over the speed shown in the
  // preview.
  EXPECT_EQ(Sub().Bar().Strip().Items().Size(), Sub().Preview().Items().Size());
  EXPECT_EQ(Sub().Bar().Strip().Speed(), Sub().Preview().Speed());

  // "&Tickerleiste schließen" of the bar's menu (command 2).
  ::SendMessageA(Sub().Bar().Hwnd(), WM_COMMAND, MAKEWPARAM(2, 0), 0);
  EXPECT_FALSE(Sub().Bar().IsOpen());
  // The bar is closed at once, but the page hears of it by a later message, so the box is awaited.
  ASSERT_TRUE(
      PumpUntil([&] { return ::SendMessageA(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }, testsupport::kHangLimitMs));
  // The fallback passed here is 1, the opposite of what is expected, so a missing entry could not
  // pass for a stored 0. Other checks for 0 in these tests do the same.
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "show", 1, -1, -1), 0);
}

TEST_F(TickerPageTest, SpeedChangesOnlyAtTheEndOfTracking) {
  Open();
  ::SendMessageA(Sub().Item(IDX_TICKER_BAR), BM_CLICK, 0, 0);
  HWND slider = Sub().Item(IDS_TICKER_SPEED);
  const int before = Sub().Preview().Speed();
  ::SendMessageA(slider, TBM_SETPOS, TRUE, 70);
  ::SendMessageA(Sub().Hwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 70), reinterpret_cast<LPARAM>(slider));
  EXPECT_EQ(Sub().Preview().Speed(), before);
  ::SendMessageA(Sub().Hwnd(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
  // TB_ENDTRACK was sent with position 0, so the 70 must have been read from the slider itself.
  EXPECT_EQ(Sub().Preview().Speed(), 70);
  EXPECT_EQ(Sub().Bar().Strip().Speed(), 70);
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "m_speed", 0, -1, -1), 70);
}

TEST_F(TickerPageTest, DownloadListRowsStoreTheirChoiceAndReloadPictures) {
  // Written before Open because the download list is filled from this copy when the page is
  // created.
  testsupport::WriteFile(ticker::kIniCopy,
                         "[Glimmerfall]\nProgrammlogo=http://h/logo.png\n[Desktopuhr]\nHintergrund=http://h/bg.png\n"
                         "[News-Wetter]\nurl=http://h/rss\ntitle=Das Wetter\n[Bilder]\nBild1=http://h/1.jpg\n");
  sys::Settings().PutInt("Download", "Programmlogo", 1);
  int clockReloads = 0, bannerReloads = 0;
  runtime.SetPictureHandlers([&] { ++clockReloads; }, [&] { ++bannerReloads; });
  Open();
  HWND list = Sub().Item(IDL_TICKER_DOWNLOADS);
  // Four rows from four sections. They follow the section names, which explains why Programmlogo,
  // a key of the Glimmerfall section, stands between Desktopuhr and News-Wetter.
  ASSERT_EQ(ListView_GetItemCount(list), 4);
  auto row = [&](int i, int column) {
    char text[128] = {};
    ListView_GetItemText(list, i, column, text, sizeof text);
    return std::string(text);
  };
  // Sections in byte order; own sources are not listed.
  EXPECT_EQ(row(0, 0), "Bilder");
  EXPECT_EQ(row(0, 1), "Bilder f\xFCr den Bildschirbschoner");
  EXPECT_EQ(row(1, 0), "Desktopuhr Hintergrund");
  EXPECT_EQ(row(1, 1), "http://h/bg.png");
  EXPECT_EQ(row(2, 0), "Programmlogo");
  EXPECT_EQ(row(3, 0), "News-Wetter");
  EXPECT_EQ(row(3, 1), "Das Wetter");
  EXPECT_FALSE(ListView_GetCheckState(list, 1));
  EXPECT_TRUE(ListView_GetCheckState(list, 2));
  // Setting the check marks while the list is filled raises the same change notification as a
  // click, and the page must not take that for a choice of the user.
  EXPECT_EQ(clockReloads + bannerReloads, 0) << "filling the list changes nothing";

  ListView_SetCheckState(list, 1, TRUE);
  EXPECT_EQ(sys::Settings().GetInt("Download", "Desktopuhr Hintergrund", 0, -1, -1), 1);
  EXPECT_EQ(clockReloads, 1);
  ListView_SetCheckState(list, 1, FALSE);
  EXPECT_EQ(sys::Settings().GetInt("Download", "Desktopuhr Hintergrund", 1, -1, -1), 0);
  // Unchecking reloads the clock's picture just as checking did, so the count goes from 1 to 2.
  EXPECT_EQ(clockReloads, 2);
  ListView_SetCheckState(list, 2, FALSE);
  EXPECT_EQ(sys::Settings().GetInt("Download", "Programmlogo", 1, -1, -1), 0);
  EXPECT_EQ(bannerReloads, 1);
  // The programme logo belongs to the banner, so its change must leave the count of the clock at
  // 2.
  EXPECT_EQ(clockReloads, 2);
}

TEST_F(TickerPageTest, OwnSourcesEditsAreKeptBetweenRuns) {
  Open();
  page.OwnSources().FillEdits("Mein Blatt", "http://b.example/rss");
  // The edits were filled but nothing was added, so it is the closing of the page that stores
  // them.
  page.Destroy();
  ticker::TickerPage again(runtime, sys::Settings());
  ASSERT_TRUE(again.Create(parent.Hwnd()));
  EXPECT_EQ(again.OwnSources().ItemText(IDE_OWN_NAME), "Mein Blatt");
  EXPECT_EQ(again.OwnSources().ItemText(IDE_OWN_ADDRESS), "http://b.example/rss");
  // The button is enabled by the restored address, without a change by the user.
  EXPECT_TRUE(::IsWindowEnabled(again.OwnSources().Item(IDB_OWN_ADD)));
  // Read straight from the registry to pin the value name and its place, which the page alone
  // could not show. The buffer starts as zeros and is compared up to the first of them.
  std::string stored(64, '\0');
  DWORD size = static_cast<DWORD>(stored.size());
  ASSERT_TRUE(sys::RegReadValue(HKEY_CURRENT_USER, sys::Settings().Path() + "\\RSS-Set", "3ea", stored.data(), &size));
  EXPECT_STREQ(stored.c_str(), "Mein Blatt");
}

TEST_F(TickerPageTest, HinzuRuleAndDefaultName) {
  testsupport::LoopbackServer server(
      testsupport::Always({Ok("<rss><item><title>Eins</title><link>http://a/</link></item></rss>")}));
  Open();
  ticker::OwnSourcesPage& own = page.OwnSources();
  HWND add = own.Item(IDB_OWN_ADD);
  EXPECT_FALSE(::IsWindowEnabled(add));
  const struct {
    const char* address;
    bool enabled;
  } cases[] = {{"ftp://feeds.example/rss", false}, {"feeds.example/rss.xml", false}, {"http://", false},
               {"HTTP://feeds.example/rss", true}, {"https://feeds.example/rss", true}};
  for (const auto& c : cases) {
    own.SetItemText(IDE_OWN_ADDRESS, c.address);
    EXPECT_EQ(::IsWindowEnabled(add) != FALSE, c.enabled) << c.address;
  }

  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/rss";
  own.FillEdits("", address);
  ::SendMessageA(add, BM_CLICK, 0, 0);
  ASSERT_EQ(own.RowCount(), 1);
  // An empty name is replaced by a numbered one: News-1 for the first source, and News-2 for the
  // next even though the address is the same.
  EXPECT_EQ(own.RowText(0, 0), "News-1");
  EXPECT_EQ(own.RowText(0, 1), address);
  EXPECT_TRUE(own.RowChecked(0));
  EXPECT_EQ(sys::Settings().GetString("Eigene-Newsquellen", "News-1", ""), address);
  EXPECT_EQ(sys::Settings().GetInt("Eigene-Newsquellen_Laden", "News-1", 0, -1, -1), 1);
  own.FillEdits("", address);
  ::SendMessageA(add, BM_CLICK, 0, 0);
  EXPECT_EQ(own.RowText(1, 0), "News-2");
  EXPECT_TRUE(boxes.empty());

  // Unchecking stores 0; "Löschen" removes the value and the row.
  ListView_SetCheckState(own.Item(IDL_OWN_SOURCES), 0, FALSE);
  EXPECT_EQ(sys::Settings().GetInt("Eigene-Newsquellen_Laden", "News-1", 1, -1, -1), 0);
  own.FillEdits("News-1", address);
  ::SendMessageA(own.Item(IDB_OWN_DELETE), BM_CLICK, 0, 0);
  // Of the two rows News-2 is left. The check below gets its own fallback back, which shows that
  // the value was removed and not just emptied.
  EXPECT_EQ(own.RowCount(), 1);
  EXPECT_EQ(sys::Settings().GetString("Eigene-Newsquellen", "News-1", "gone"), "gone");
}

TEST_F(TickerPageTest, NoFeedIsRefusedOnTheOwnSourcesPage) {
  testsupport::LoopbackServer server(testsupport::Always({Ok("<html>no items</html>")}));
  Open();
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/x";
  page.OwnSources().FillEdits("Mein", address);
  ::SendMessageA(page.OwnSources().Item(IDB_OWN_ADD), BM_CLICK, 0, 0);
  // Unlike the refusal of a ticker INI, this box is number 1 and shows the address without the
  // body received. No trust question comes before it.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Fehler (1)");
  EXPECT_EQ(boxes[0].text, "Das ist keine geeignete Quelle\n" + address);
  EXPECT_EQ(page.OwnSources().RowCount(), 0);
}

TEST_F(TickerPageTest, AtomAndRdfFeedsAreAcceptedOnTheOwnSourcesPage) {
  // Three forms of a feed: Atom with its link in an attribute, RDF with prefixed names, and RSS
  // with upper-case tags and no XML declaration.
  const struct {
    const char* name;
    const char* body;
  } feeds[] = {
      {"Atom", "<?xml version=\"1.0\"?><feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Blatt</title>"
               "<entry><title>Eins</title><link href=\"http://a.example/1\"/></entry></feed>"},
      {"RDF", "<?xml version=\"1.0\"?><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
              "xmlns=\"http://purl.org/rss/1.0/\"><item rdf:about=\"http://a.example/1\"><title>Eins</title>"
              "<link>http://a.example/1</link></item></rdf:RDF>"},
      {"Grosse", "<RSS><CHANNEL><ITEM><TITLE>Eins</TITLE><LINK>http://a.example/1</LINK></ITEM></CHANNEL></RSS>"},
  };
  Open();
  ticker::OwnSourcesPage& own = page.OwnSources();
  int rows = 0;
  for (const auto& feed : feeds) {
    testsupport::LoopbackServer server(testsupport::Always({Ok(feed.body)}));
    const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/feed";
    own.FillEdits(feed.name, address);
    ::SendMessageA(own.Item(IDB_OWN_ADD), BM_CLICK, 0, 0);
    EXPECT_TRUE(boxes.empty()) << feed.name << ": " << (boxes.empty() ? "" : boxes[0].text);
    // Cleared so that a refusal of one feed is not reported again for the next.
    boxes.clear();
    ASSERT_EQ(own.RowCount(), ++rows) << feed.name;
    EXPECT_EQ(own.RowText(rows - 1, 0), feed.name);
    EXPECT_EQ(sys::Settings().GetString("Eigene-Newsquellen", feed.name, ""), address);
  }
}

TEST_F(TickerPageTest, NamesTheLoaderRefusesAreRefusedAtOnce) {
  // Atomic because the server's handler counts on another thread while the test reads.
  std::atomic<int> asked{0};
  testsupport::LoopbackServer server([&asked](const std::string&, int) {
    ++asked;
    return testsupport::Reply{Ok("<rss><item><title>Eins</title></item></rss>"), true, false, 0};
  });
  Open();
  ticker::OwnSourcesPage& own = page.OwnSources();
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/rss";
  // Device names, which Windows reserves even with an extension, path separators, a drive colon
  // and a trailing dot, which Windows drops: none of these works as a file name.
  for (const char* name : {"CON", "nul.txt", "a/b", "a\\b", "C:x", "Punkt.", "COM1"}) {
    own.FillEdits(name, address);
    ::SendMessageA(own.Item(IDB_OWN_ADD), BM_CLICK, 0, 0);
    ASSERT_EQ(boxes.size(), 1u) << name;
    EXPECT_EQ(boxes[0].title, "Fehler (1)") << name;
    EXPECT_NE(boxes[0].text.find(name), std::string::npos) << boxes[0].text;
    boxes.clear();
    EXPECT_EQ(sys::Settings().GetString("Eigene-Newsquellen", name, "none"), "none") << name;
  }
  EXPECT_EQ(own.RowCount(), 0);
  // The server was not asked at all, so the name is judged before the address is fetched.
  EXPECT_EQ(asked.load(), 0);
}

TEST_F(TickerPageTest, LinkActions) {
  Open();
  // The action must follow an ampersand. Here it stands directly after the colon, so the link is
  // not taken and the page shown stays 0. The next link has it after the ampersand and is
  // accepted, quotes included.
  EXPECT_FALSE(page.HandleLinkAction("flurrix:aktion=addnews&title=A&url=http://a.example/"));
  EXPECT_EQ(page.SubPageShown(), 0);
  EXPECT_TRUE(page.HandleLinkAction("\"flurrix:x&aktion=addnews&title=Mein+Blatt&url=http%3A%2F%2Fb.example%2Frss\""));
  EXPECT_EQ(page.SubPageShown(), 1);
  EXPECT_TRUE(page.OwnSources().IsVisible() || !page.IsVisible());
  // In the link the plus sign stands for a space, and %3A and %2F for the colon and the slash.
  EXPECT_EQ(page.OwnSources().ItemText(IDE_OWN_NAME), "Mein Blatt");
  EXPECT_EQ(page.OwnSources().ItemText(IDE_OWN_ADDRESS), "http://b.example/rss");
  EXPECT_EQ(sys::Settings().GetString("Eigene-Newsquellen", "Mein Blatt", "none"), "none") << "nothing stored";

  // "tickerini" asks once, after the sender got its answer; Cancel changes nothing.
  answer = IDCANCEL;
  EXPECT_TRUE(page.HandleLinkAction("flurrix:x&aktion=tickerini&url=http://t.example/gfl.ini"));
  EXPECT_TRUE(page.HandleLinkAction("flurrix:x&aktion=tickerini&url=http://t.example/gfl.ini"));
  // Two links have been accepted and no box has come yet: the question is put off until messages
  // are pumped, and the second link does not bring a second one.
  EXPECT_TRUE(boxes.empty());
  Pump(100);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Achtung");
  EXPECT_EQ(boxes[0].text,
            "Wollen Sie \"http://t.example/gfl.ini\"\nals Ticker-INI verwenden ?\r\nDiese ist optional zust\xE4ndig f"
            "\xFCr die Desktopuhr,Bildschirmschonerbilder und Newsquellen \r\n");
  EXPECT_FALSE(Sub().LoadThread().Running());
  EXPECT_EQ(sys::Settings().GetString("Ticker", "Url", ""), "");
  // Not a web address: not offered.
  EXPECT_TRUE(page.HandleLinkAction("flurrix:x&aktion=tickerini&url=file:///C:/evil.ini"));
  Pump(100);
  // The link is recognised, so the call returns true, but its file address brings no further
  // question.
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(TickerPageTest, ALoadStartedWhileOneRunsStopsTheFirstCleanly) {
  std::atomic<int> requests{0};
  testsupport::LoopbackServer server([&](const std::string&, int index) {
    ++requests;
    testsupport::Reply reply;
    if (index == 0) {
      // The first load's INI: headers and a part of the body, then silence.
      reply.bytes = "HTTP/1.0 200 OK\r\n\r\n[Glimmerfall]\n[News-A]\n";
      // The reply has no Content-Length and the connection stays open, so the loader cannot tell
      // that nothing more will come and waits in its read.
      reply.holdOpen = true;
    } else {
      reply.bytes = Ok("[Glimmerfall]\n");
    }
    return reply;
  });
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/gfl.ini";
  // Marked as known beforehand, so no question is asked and the first request already comes from
  // the load thread.
  sys::Settings().PutString("Ticker", "UrlOK", address);
  testsupport::WriteFile(ticker::kIniCopy, "[Glimmerfall]\n[News-Old]\nurl=http://old/\n");
  Open();
  TypeAddress(address);
  Sub().StartNewsLoad(true);
  ASSERT_TRUE(server.WaitForRequests(1, 5000));
  ASSERT_TRUE(Sub().LoadThread().Running());
  const DWORD before = ::GetTickCount();
  Sub().StartNewsLoad(true);  // stops the first, starts the second
  // The first load is blocked on a silent server. Stopping it has to break off that read instead
  // of waiting for it to time out.
  EXPECT_LT(::GetTickCount() - before, 3000u);
  ASSERT_TRUE(PumpUntil([&] { return Status().rfind("Bin Bereit", 0) == 0; }, 10000)) << Status();
  // The thread posts its news just before it ends.
  ASSERT_TRUE(PumpUntil([&] { return !Sub().LoadThread().Running(); }, 5000));
  EXPECT_EQ(Sub().LoadThread().ExitCode(), ticker::kLoadThreadExitCode);
  EXPECT_EQ(requests.load(), 2);
  // The copy holds the second answer alone, with its line ends turned into CR LF: neither the old
  // News-Old section nor the part with News-A from the stopped load is left.
  EXPECT_EQ(testsupport::ReadFile(ticker::kIniCopy), "[Glimmerfall]\r\n");
}

// A first load waits on the server; `meanwhile` posts what asks for a load, so that it comes
// while the next press of the button stops the first. One load follows, and the files are whole.
void TickerPageTest::LoadAskedForWhileOneStops(const std::function<void(const std::string& address)>& meanwhile) {
  std::atomic<int> requests{0};
  testsupport::LoopbackServer server([&](const std::string&, int index) {
    ++requests;
    testsupport::Reply reply;
    if (index == 0) {
      reply.bytes = "HTTP/1.0 200 OK\r\n\r\n[Glimmerfall]\n[News-A]\n";
      reply.holdOpen = true;
    } else {
      reply.bytes = Ok("[Glimmerfall]\n");
    }
    return reply;
  });
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/gfl.ini";
  // With the address known there is no trust question, so a box seen by the caller comes from its
  // own request.
  sys::Settings().PutString("Ticker", "UrlOK", address);
  Open();
  TypeAddress(address);
  Sub().StartNewsLoad(true);
  ASSERT_TRUE(server.WaitForRequests(1, 5000));
  ASSERT_TRUE(Sub().LoadThread().Running());
  // What is posted here stays in the queue until messages are handled, which first happens while
  // the next call waits for the running load to stop.
  meanwhile(address);
  Sub().StartNewsLoad(true);
  // The request that arrived during the stop was joined to the load about to start instead of
  // starting one of its own.
  EXPECT_EQ(runtime.JoinedRequests(), 1) << "the request came while the first load stopped";
  ASSERT_TRUE(PumpUntil([&] { return Status().rfind("Bin Bereit", 0) == 0; }, 10000)) << Status();
  ASSERT_TRUE(PumpUntil([&] { return !Sub().LoadThread().Running(); }, 5000));
  Pump(300);  // a load started late would be seen now
  EXPECT_FALSE(Sub().LoadThread().Running());
  EXPECT_EQ(requests.load(), 2) << "the stopped load and exactly one more";
  EXPECT_EQ(testsupport::ReadFile(ticker::kIniCopy), "[Glimmerfall]\r\n");
  WIN32_FIND_DATAA found{};
  // A stopped load must clear up its temporary files, so the search has to find nothing.
  HANDLE search = ::FindFirstFileA("Temp\\*.tmp", &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left over: " << found.cFileName;
  if (search != INVALID_HANDLE_VALUE) ::FindClose(search);
}

TEST_F(TickerPageTest, ScheduledUpdateDueWhileALoadStopsJoinsTheNextLoad) {
  LoadAskedForWhileOneStops([this](const std::string&) {
    // An interval of one hour and a last update 7200 seconds, or two hours, ago make a load due.
    // The timer message is posted, not sent, so that it is handled while the first load stops and
    // not right here.
    runtime.SetAutoUpdate(1);
    runtime.SetLastUpdate(static_cast<std::int64_t>(::time(nullptr)) - 7200);
    ::PostMessageA(runtime.MessageWindow(), WM_TIMER, ticker::TickerRuntime::kSecondTimer, 0);
  });
}

TEST_F(TickerPageTest, TickerIniLinkAnsweredWhileALoadStopsJoinsTheNextLoad) {
  answer = IDOK;
  LoadAskedForWhileOneStops([this](const std::string& address) {
    ASSERT_TRUE(page.HandleLinkAction("flurrix:x&aktion=tickerini&url=" + address));
  });
  // The one box is the question about the link. Its address is the one already known, so no trust
  // question follows.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Achtung");
}

TEST_F(TickerPageTest, FlurrixLinkHandedToTheMainWindowShowsThePage) {
  app::Desktop desktop{sys::Settings()};
  app::MainDialog dialog(desktop, sys::Settings());
  ASSERT_TRUE(dialog.Create());
  auto send = [&](const std::string& text) {
    // The length includes the terminating zero, so the receiver gets a complete string. The
    // message has to be sent, not posted, because the data is valid just for the duration of the
    // call.
    COPYDATASTRUCT data{sys::kCommandLineTransferId, static_cast<DWORD>(text.size() + 1),
                        const_cast<char*>(text.c_str())};
    ::SendMessageA(dialog.Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  };
  send("flurrix:aktion=addnews&title=X&url=http://x.example/");
  // The link has no ampersand before its action, so the ticker page turns it down and the main
  // window must not switch to it.
  EXPECT_NE(dialog.CurrentPage(), IDX_PAGE_TICKER);
  send("\"flurrix:x&aktion=addnews&title=Blatt&url=http://b.example/rss\"");
  EXPECT_EQ(dialog.CurrentPage(), IDX_PAGE_TICKER);
  EXPECT_EQ(dialog.TickerPage().OwnSources().ItemText(IDE_OWN_NAME), "Blatt");
  EXPECT_EQ(dialog.TickerPage().SubPageShown(), 1);
}

}  // namespace
