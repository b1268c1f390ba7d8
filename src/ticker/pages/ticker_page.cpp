/*
 * Holds two child dialogs in the same spot, shows one at a time, and turns link texts into actions
 * on them. An "addnews" link fills the own-sources fields at once. A "tickerini" link only parks
 * its address in pendingIni_ and posts a message; the question is asked when that message is
 * dispatched, and an OK answer hands the address to the ticker sub-page and starts a load. The
 * ticker sub-page can send an address back through the feed offer, which ends in the own-sources
 * fields too.
 */
#include "ticker/pages/ticker_page.h"

#include "res/ticker_pages_ids.h"
#include "text/core/web_address.h"
#include "ticker/core/page_rules.h"

namespace ticker {

namespace {

// Posted to the page so that the question is asked after the link's sender got its answer.
constexpr UINT kAskTickerIniMessage = WM_APP + 0x3B1;

}  // namespace

TickerPage::TickerPage(TickerRuntime& runtime, sys::SettingsStore& settings, fw::Shell& shell, MessageBoxes& boxes,
                       PageFetcher& fetcher, FeedChooser& chooser, FileDialogs& files)
    : ticker_(runtime, settings, shell), own_(settings, shell, boxes, fetcher, chooser, files), boxes_(boxes) {
  // Shutdown is reached from here, from OnDestroyed and from the destructor, so it has to bear
  // repeated calls.
  OnMessage(WM_DESTROY, [this](fw::Msg& m) {
    ticker_.Shutdown();
    m.handled = false;
    return 0;
  });
  OnCommand(IDX_TICKER_SHOW_WEBMASTER, BN_CLICKED, [this](fw::Msg&) {
    ShowSubPage(0);
    return 0;
  });
  OnCommand(IDX_TICKER_SHOW_OWN, BN_CLICKED, [this](fw::Msg&) {
    ShowSubPage(1);
    return 0;
  });
  OnMessage(kAskTickerIniMessage, [this](fw::Msg&) {
    AskTickerIni();
    return 0;
  });
  ticker_.SetFeedOffer([this](const std::string& address) { OfferAsOwnSource(address); });
}

TickerPage::~TickerPage() { ticker_.Shutdown(); }

HWND TickerPage::Create(HWND parent) { return fw::Dialog::Create(IDD_TICKER_PAGE, parent); }

void TickerPage::OnInitPage() {
  // The hidden corner control marks where the sub-pages go. Its position comes in screen
  // coordinates, while child windows are placed in client coordinates of this page.
  RECT corner{};
  ::GetWindowRect(Item(IDT_TICKER_SUBPAGE_CORNER), &corner);
  POINT at{corner.left, corner.top};
  ::ScreenToClient(hwnd_, &at);
  for (fw::Dialog* page : {static_cast<fw::Dialog*>(&ticker_), static_cast<fw::Dialog*>(&own_)}) {
    HWND window = page == &ticker_ ? ticker_.Create(hwnd_) : own_.Create(hwnd_);
    if (window) ::SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowSubPage(0);
}

void TickerPage::ShowSubPage(int which) {
  // Any value but 1 counts as 0, so shown_ stays 0 or 1: ShowSubPage(7) shows the ticker sub-page.
  shown_ = which == 1 ? 1 : 0;
  if (ticker_.Hwnd()) ::ShowWindow(ticker_.Hwnd(), shown_ == 0 ? SW_SHOW : SW_HIDE);
  if (own_.Hwnd()) ::ShowWindow(own_.Hwnd(), shown_ == 1 ? SW_SHOW : SW_HIDE);
  ::CheckDlgButton(hwnd_, IDX_TICKER_SHOW_WEBMASTER, shown_ == 0 ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(hwnd_, IDX_TICKER_SHOW_OWN, shown_ == 1 ? BST_CHECKED : BST_UNCHECKED);
}

bool TickerPage::HandleLinkAction(const std::string& text) {
  const LinkAction action = ParseLinkAction(text);
  if (!action.handled) return false;
  if (action.action == "addnews") {
    own_.FillEdits(action.title, action.url);
    ShowSubPage(1);
    ::Beep(500, 50);
    ::Beep(2500, 50);
    ::Beep(500, 50);
  } else if (action.action == "tickerini") {
    // Only a web address is offered; the question is asked once the sender has its answer.
    if (!questionOpen_ && text::IsWebAddress(action.url)) {
      // A second link that arrives before the message is dispatched replaces the address. Two
      // messages then lead to one question, about the later address.
      pendingIni_ = action.url;
      Post(kAskTickerIniMessage);
    }
  }
  // True for each recognised action, even if nothing was done because a question is open or the
  // address is no web address.
  return true;
}

void TickerPage::OfferAsOwnSource(const std::string& address) {
  // As with an "addnews" link: the user adds it with "Hinzu", which finds the feed a page names.
  own_.FillEdits("", address);
  ShowSubPage(1);
  boxes_.Show(hwnd_,
              "\"" + address +
                  "\" ist keine Ticker-INI, bietet aber Newsquellen an.\nMit \"Hinzu\" können Sie sie als "
                  "eigene Newsquelle eintragen.",
              "Hinweis", MB_OK | MB_ICONINFORMATION);
}

void TickerPage::AskTickerIni() {
  if (questionOpen_ || pendingIni_.empty()) return;
  // Messages are still dispatched while the box is up. The flag keeps another link from opening a
  // second question, and the local copy keeps the address that was asked about.
  questionOpen_ = true;
  const std::string address = pendingIni_;
  pendingIni_.clear();
  const int answer = boxes_.Show(
      hwnd_,
      "Wollen Sie \"" + address +
          "\"\nals Ticker-INI verwenden ?\r\nDiese ist optional zuständig für die Desktopuhr,Bildschirmschonerbilder "
          "und Newsquellen \r\n",
      "Achtung", MB_OKCANCEL | MB_ICONQUESTION);
  questionOpen_ = false;
  if (answer != IDOK) return;
  ShowSubPage(0);
  // The address must be set first, because StartNewsLoad reads it back from the address box.
  ticker_.SetAddress(address);
  ticker_.StartNewsLoad(true);
}

}  // namespace ticker
