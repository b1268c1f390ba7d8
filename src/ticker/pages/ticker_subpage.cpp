/*
 * Connects the ticker's controls with the settings and with the runtime that does the loading. A
 * user's change is stored and passed to the runtime, and where it alters the look also to the
 * preview strip; news, status texts and the second tick come back through the observer calls,
 * which refresh the controls. OnInitPage fills the controls under the initialising_ flag and
 * registers as observer at the end, and Shutdown undoes that registration. The address box is the
 * source for a load and for the stored history, so it has to be up to date before either is
 * started.
 */
#include "ticker/pages/ticker_subpage.h"

#include <commctrl.h>

#include <cstdio>
#include <ctime>

#include "framework/dpi.h"
#include "framework/common_dialogs.h"
#include "framework/core/drawn_size.h"
#include "framework/dpi.h"
#include "framework/handles.h"
#include "framework/list_view.h"
#include "framework/module.h"
#include "net/core/http_client.h"
#include "res/ticker_pages_ids.h"
#include "system/core/system_settings.h"
#include "system/maker_settings.h"
#include "system/process_state.h"
#include "system/registry_values.h"
#include "system/settings_store.h"
#include "text/core/text_fields.h"
#include "ticker/core/news_loader.h"
#include "ticker/core/page_rules.h"
#include "ticker/core/ticker_settings.h"

namespace ticker {

namespace {

constexpr int kAddressLimit = 1024;
// AddressText reads up to this many characters, while a load request and a history entry are cut
// to kAddressLimit.
constexpr int kStoredAddressLimit = 10240;
constexpr int kHistoryCount = 10;
constexpr int kHistoryEntryLimit = 258;
constexpr int kToolBarId = 1061;
constexpr UINT kDpiChangedAfterParent = 0x02E3;  // WM_DPICHANGED_AFTERPARENT, Windows 10 1703 on
constexpr fw::DrawnSize kToolBarStrips[] = {
    {16, IDR_TICKER_TOOLBAR}, {20, IDR_TICKER_TOOLBAR_20}, {24, IDR_TICKER_TOOLBAR_24}, {32, IDR_TICKER_TOOLBAR_32}};

const char* const kModeNames[] = {"Ticker-Laufschrift", "Ticker-Einblendschrift"};

std::string HistoryKey(sys::SettingsStore& settings) { return settings.Path() + "\\" + kAddressHistoryKey; }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Reads the values "00" to "09" in order and stops at the first one that is missing, too long or
// unreadable. A gap therefore hides what follows: with "00" and "02" stored, only the first is
// returned.
std::vector<std::string> ReadHistory(sys::SettingsStore& settings) {
  std::vector<std::string> history;
  for (int i = 0; i < kHistoryCount; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "%02d", i);
    DWORD size = sys::RegValueSize(HKEY_CURRENT_USER, HistoryKey(settings), name);
    if (size == 0 || size > kHistoryEntryLimit + 1) break;
    std::string value(size, '\0');
    if (!sys::RegReadValue(HKEY_CURRENT_USER, HistoryKey(settings), name, value.data(), &size)) break;
    // The stored size can include the closing zero byte, so the string is cut at the first zero;
    // otherwise that byte would become part of the address and spoil comparisons.
    value.resize(::strnlen(value.c_str(), size));
    if (value.size() > kHistoryEntryLimit) break;
    history.push_back(value);
  }
  return history;
}

void AddRow(HWND list, const std::string& name, const std::string& info, bool checked) {
  const fw::ListView rows(list);
  const int row = rows.AppendRow(name);
  rows.SetCellText(row, 1, info);
  rows.SetChecked(row, checked);
}

}  // namespace

TickerSubPage::TickerSubPage(TickerRuntime& runtime, sys::SettingsStore& settings, fw::Shell& shell)
    : settings_(settings), runtime_(runtime), shell_(shell), preview_(settings) {
  OnMessage(WM_DESTROY, [this](fw::Msg& m) {
    Shutdown();
    m.handled = false;
    return 0;
  });
  OnCommand(IDB_TICKER_LOAD, BN_CLICKED, [this](fw::Msg&) {
    ::EnableWindow(Item(IDB_TICKER_LOAD), FALSE);
    // The starting value for OnLoadButtonTimer, which compares it with the count 1.5 seconds later
    // to see whether data is still coming in.
    buttonBytes_ = net::TotalBytesReceived();
    ::SetTimer(hwnd_, kLoadButtonTimer, 1500, nullptr);
    StartNewsLoad(true);
    return 0;
  });
  OnTimer(kLoadButtonTimer, [this](fw::Msg&) {
    OnLoadButtonTimer();
    return 0;
  });
  OnCommand(IDC_TICKER_URL, CBN_EDITCHANGE, [this](fw::Msg&) {
    if (initialising_) return 0;
    settings_.Put(kUrlSetting, AddressText().substr(0, kStoredAddressLimit));
    runtime_.SetAddress(AddressText());
    return 0;
  });
  OnCommand(IDC_TICKER_URL, CBN_SELCHANGE, [this](fw::Msg&) {
    const int index = ComboIndex(IDC_TICKER_URL);
    if (initialising_ || index < 0) return 0;
    // When CBN_SELCHANGE arrives, the edit field still holds the old text. The address is
    // therefore taken from the list by index and not through AddressText.
    const std::vector<std::string> entries = AddressEntries();
    if (index < static_cast<int>(entries.size())) {
      settings_.Put(kUrlSetting, entries[index]);
      runtime_.SetAddress(entries[index]);
    }
    return 0;
  });
  OnCommand(IDC_TICKER_MODE, CBN_SELCHANGE, [this](fw::Msg&) {
    if (initialising_) return 0;
    // The second entry is the fade mode; anything else, also "no selection" (-1), becomes 0.
    const int mode = ComboIndex(IDC_TICKER_MODE) == 1 ? kFadeMode : 0;
    settings_.Put(kDisplayModeSetting, mode);
    SetMode(mode);
    return 0;
  });
  OnCommand(IDC_TICKER_AUTO_UPDATE, CBN_SELCHANGE, [this](fw::Msg&) {
    if (initialising_) return 0;
    // The index is itself the number of hours: 0 is the "Niemals" entry, 1 is hourly, and "Nach 5
    // Stunden" sits at index 5. Reordering the entries would change what is stored.
    runtime_.SetAutoUpdate(ComboIndex(IDC_TICKER_AUTO_UPDATE));
    SetItemText(IDT_TICKER_COUNTDOWN, "");
    return 0;
  });
  OnCommand(IDC_TICKER_PER_SOURCE, CBN_SELCHANGE, [this](fw::Msg&) {
    if (initialising_) return 0;
    // Index 0 is "ALLE"; from 1 on the index equals the number shown.
    runtime_.SetNewsPerSource(ComboIndex(IDC_TICKER_PER_SOURCE));
    return 0;
  });
  OnCommand(IDX_TICKER_BAR, BN_CLICKED, [this](fw::Msg&) {
    runtime_.ShowBar(::IsDlgButtonChecked(hwnd_, IDX_TICKER_BAR) == BST_CHECKED);
    return 0;
  });
  // Moved to a monitor of another DPI (after the main window has laid out its children anew).
  OnMessage(kDpiChangedAfterParent, [this](fw::Msg& m) {
    PickToolBarImages(fw::WindowDpi(hwnd_));
    m.handled = false;
    return LRESULT{0};
  });
  OnMessage(WM_HSCROLL, [this](fw::Msg& m) {
    // Only the end of a slider movement counts, so a drag sets the speed once and not at every
    // step. Messages from other controls stay unhandled.
    if (LOWORD(m.wParam) != TB_ENDTRACK || initialising_ ||
        reinterpret_cast<HWND>(m.lParam) != Item(IDS_TICKER_SPEED)) {
      m.handled = false;
      return 0;
    }
    const int position = static_cast<int>(::SendMessageA(Item(IDS_TICKER_SPEED), TBM_GETPOS, 0, 0));
    preview_.SetSpeed(position);
    runtime_.SetSpeed(position);
    return 0;
  });
  OnNotify(IDL_TICKER_DOWNLOADS, LVN_ITEMCHANGED, [this](fw::Msg& m) {
    OnDownloadRowChanged(*reinterpret_cast<const NMLISTVIEW*>(m.lParam));
    return 0;
  });
  OnCommand(IDB_TICKER_HELP, [this](fw::Msg&) {
    shell_.Open(hwnd_, sys::ProgramPath(), "-help#Ticker", SW_SHOWMAXIMIZED);
    return 0;
  });
  OnCommand(IDM_TICKER_STYLE_MENU, [this](fw::Msg&) {
    ShowStyleMenu();
    return 0;
  });
}

TickerSubPage::~TickerSubPage() { Shutdown(); }

HWND TickerSubPage::Create(HWND parent) { return fw::Dialog::Create(IDD_TICKER_SUBPAGE, parent); }

// Can be called repeatedly, and also before the window exists. The runtime is released first so
// that it no longer reports to a page that is going away.
void TickerSubPage::Shutdown() {
  runtime_.SetObserver(nullptr, nullptr);
  if (hwnd_) ::KillTimer(hwnd_, kLoadButtonTimer);
  preview_.Detach();
}

// Fills each control from the settings or the runtime's present state. While initialising_ is set,
// the change handlers of the combo boxes and the slider return early, so filling is not mistaken
// for a user's choice.
void TickerSubPage::OnInitPage() {
  initialising_ = true;
  sys::SettingsStore& settings = settings_;
  FillDownloadList();

  preview_.Attach(Item(IDT_TICKER_PREVIEW));
  preview_.Start();
  // The runtime may already hold news from an earlier load; the preview shows them without waiting
  // for a new one.
  preview_.SetNews(runtime_.Items());

  HWND autoUpdate = Item(IDC_TICKER_AUTO_UPDATE);
  ::SendMessageA(autoUpdate, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Niemals (Nur manuel)"));
  ::SendMessageA(autoUpdate, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Jede Stunde"));
  // Together with the two entries above, this puts each "Nach n Stunden" at index n, which lets
  // the hours from the runtime serve directly as the selection.
  for (int hours = 2; hours <= 48; ++hours) {
    char text[32];
    std::snprintf(text, sizeof text, "Nach %d Stunden", hours);
    ::SendMessageA(autoUpdate, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  ::SendMessageA(autoUpdate, CB_SETCURSEL, static_cast<WPARAM>(runtime_.AutoUpdate()), 0);
  HWND mode = Item(IDC_TICKER_MODE);
  for (const char* name : kModeNames) ::SendMessageA(mode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  const int storedMode = settings.Get(kDisplayModeSetting);
  ::SendMessageA(mode, CB_SETCURSEL, storedMode == kFadeMode ? 1 : 0, 0);
  SetMode(storedMode);
  HWND perSource = Item(IDC_TICKER_PER_SOURCE);
  ::SendMessageA(perSource, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("ALLE"));
  for (int n = 1; n <= 20; ++n)
    ::SendMessageA(perSource, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(n).c_str()));
  ::SendMessageA(perSource, CB_SETCURSEL, static_cast<WPARAM>(runtime_.NewsPerSource()), 0);
  HWND speed = Item(IDS_TICKER_SPEED);
  ::SendMessageA(speed, TBM_SETRANGE, TRUE, MAKELPARAM(10, 100));
  ::SendMessageA(speed, TBM_SETPOS, TRUE, preview_.Speed());
  SetItemText(IDT_TICKER_COUNTDOWN, "");

  FillAddressBox();
  // Has to follow FillAddressBox, since the text comes from the box.
  runtime_.SetAddress(AddressText());
  webmaster_.Attach(Item(IDK_TICKER_WEBMASTER));
  webmaster_.SetTarget(sys::LoadMakerAddresses(settings_).site + "?Webmasterticker");
  webmaster_.SetLabel("Infos für Webmaster zum Ticker");

  ::CheckDlgButton(hwnd_, IDX_TICKER_BAR, BarWindow() ? BST_CHECKED : BST_UNCHECKED);
  CreateToolBar();
  // Registered only now, when the controls that the observer calls write to have been filled.
  runtime_.SetObserver(this, hwnd_);
  initialising_ = false;
}

// The preview and the runtime each keep the mode, so both are set here to stay in step.
void TickerSubPage::SetMode(int mode) {
  preview_.mode = mode;
  runtime_.SetMode(mode);
}

void TickerSubPage::OnBarShown(bool open) { ::CheckDlgButton(hwnd_, IDX_TICKER_BAR, open ? BST_CHECKED : BST_UNCHECKED); }

void TickerSubPage::OnLoadStatus(const std::string& text) { SetItemText(IDT_TICKER_STATUS, text); }

// False tells the caller that nobody took the offer, which is the case until SetFeedOffer has been
// called.
bool TickerSubPage::OnFeedOffered(const std::string& address) {
  if (!feedOffer_) return false;
  feedOffer_(address);
  return true;
}

// The items are fetched from the runtime, as the call itself brings only the count. The download
// list is rebuilt too, because a load can change the sections it is made from.
void TickerSubPage::OnNewsArrived(int newCount) {
  preview_.SetNews(runtime_.Items());
  char status[64];
  std::snprintf(status, sizeof status, "Bin Bereit (Neue Nachrichten:%d)", newCount);
  SetItemText(IDT_TICKER_STATUS, status);
  FillDownloadList();
}

void TickerSubPage::FillDownloadList() {
  HWND list = Item(IDL_TICKER_DOWNLOADS);
  if (!list) return;
  // Inserting rows and setting their check marks raises LVN_ITEMCHANGED during the call. With this
  // flag OnDownloadRowChanged ignores those and does not write flags back while the list is being
  // built.
  filling_ = true;
  // True only on the first call, when there are neither rows nor columns. Later calls keep the
  // columns and replace just the rows.
  if (ListView_GetItemCount(list) == 0 && Header_GetItemCount(ListView_GetHeader(list)) == 0) {
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    const struct {
      const char* title;
      int width;
    } columns[] = {{"Herunterladen", 150}, {"Info/Url", 100}};
    for (const auto& c : columns) fw::ListView(list).AppendColumn(c.title, c.width);
  }
  ListView_DeleteAllItems(list);
  // The row text is also the key of its download flag. OnDownloadRowChanged stores under the same
  // text, so changing a row's wording loses the stored choice.
  auto add = [&](const std::string& row, const std::string& info) {
    AddRow(list, row, info, settings_.Get(sys::kDownloadFlags, row) != 0);
  };
  // Each "News-" section gives one row with its title, and "Desktopuhr" gives one prefixed row for
  // each clock part it contains. "Glimmerfall" gives up to two rows and "Bilder" a single one with
  // a fixed description. Sections with other names are left out of the list.
  for (const auto& [name, section] : runtime_.Sections()) {
    auto value = [&section](const char* key) {
      auto it = section.find(key);
      return it == section.end() ? std::string() : it->second;
    };
    if (StartsWith(name, "News-")) {
      add(name, value("title"));
    } else if (name == "Desktopuhr") {
      for (const char* part : kClockParts)
        if (section.count(part)) add(sys::kClockPictureDownloadPrefix + std::string(part), value(part));
    } else if (name == "Glimmerfall") {
      for (const char* key : {"Programmlogo", "Schneeflocke"})
        if (section.count(key)) add(key, value(key));
    } else if (name == "Bilder") {
      add("Bilder", "Bilder für den Bildschirbschoner");
    }
  }
  filling_ = false;
}

void TickerSubPage::OnDownloadRowChanged(const NMLISTVIEW& change) {
  // Besides changes made while filling, this drops notifications without a row and those about
  // something other than the item state.
  if (filling_ || change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return;
  // The check box is held in the state image bits: 0x1000 is unchecked and 0x2000 is checked. A
  // click goes from one to the other and passes. Merely selecting a row leaves both values equal,
  // and a row that gets its first image comes from 0; neither is a user's choice.
  const UINT before = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT after = change.uNewState & LVIS_STATEIMAGEMASK;
  if (before == after || before == 0) return;
  HWND list = Item(IDL_TICKER_DOWNLOADS);
  const std::string row = fw::ListView(list).CellText(change.iItem);
  // Stored before the reloads below, so that they run with the new choice already in the settings.
  settings_.Put(sys::kDownloadFlags, row, ListView_GetCheckState(list, change.iItem) ? 1 : 0);
  if (StartsWith(row, sys::kClockPictureDownloadPrefix)) runtime_.ReloadClockPictures();
  if (StartsWith(row, "Programmlogo")) runtime_.ReloadBanner();
}

// Gives the button back once a whole interval has passed without new bytes. If the counter is 5000
// at the click, 9000 after 1.5 seconds and still 9000 one second later, the button is enabled at
// that second check.
void TickerSubPage::OnLoadButtonTimer() {
  ::KillTimer(hwnd_, kLoadButtonTimer);
  const std::uint32_t bytes = net::TotalBytesReceived();
  if (bytes == buttonBytes_) {
    ::EnableWindow(Item(IDB_TICKER_LOAD), TRUE);
  } else {
    buttonBytes_ = bytes;
    ::SetTimer(hwnd_, kLoadButtonTimer, 1000, nullptr);
  }
}

// When nothing is being counted down, the countdown text stays as it is. The byte count is written
// only if it changed, which avoids redrawing it every second; shownBytes_ starts at 0xFFFFFFFF so
// that a first count of 0 is shown as well.
void TickerSubPage::OnSecond(bool counting, std::int64_t remaining) {
  if (counting) SetItemText(IDT_TICKER_COUNTDOWN, CountdownText(remaining));
  const std::uint32_t bytes = net::TotalBytesReceived();
  if (bytes != shownBytes_) {
    shownBytes_ = bytes;
    SetItemText(IDT_TICKER_BYTES, text::FormatByteSize(bytes));
  }
}

std::string TickerSubPage::AddressText() const {
  // One byte more than the limit for the closing zero; longer text is cut by GetWindowTextA.
  char text[kStoredAddressLimit + 1] = {};
  ::GetWindowTextA(Item(IDC_TICKER_URL), text, sizeof text);
  return text;
}

std::vector<std::string> TickerSubPage::AddressEntries() const {
  std::vector<std::string> entries;
  HWND box = Item(IDC_TICKER_URL);
  const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(::SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0));
    // CB_GETLBTEXTLEN leaves out the closing zero that CB_GETLBTEXT writes, hence the extra byte.
    // An error result is negative and is treated as length 0, so the buffer always has at least
    // one byte.
    std::string entry(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    ::SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(::strnlen(entry.c_str(), entry.size()));
    entries.push_back(entry);
  }
  return entries;
}

void TickerSubPage::FillAddressBox() {
  HWND box = Item(IDC_TICKER_URL);
  const std::string stored = settings_.Get(kUrlSetting);
  const std::vector<std::string> entries = AddressList(stored, ReadHistory(settings_));
  ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : entries)
    ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  // With no stored address the selection becomes -1, which also clears the edit field, so that no
  // history entry is taken for the user's address.
  const int selected = stored.empty() ? -1 : FirstBeginningWith(entries, stored);
  ::SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Writes the box's present entries as "00", "01" and so on. The key is deleted first, since
// otherwise a shorter list would leave old values behind: after five entries, writing three would
// keep "03" and "04".
void TickerSubPage::SaveAddressHistory() {
  ::RegDeleteKeyA(HKEY_CURRENT_USER, HistoryKey(settings_).c_str());
  const std::vector<std::string> entries = AddressEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(i));
    const std::string value = entries[i].substr(0, kAddressLimit);
    // The size of a REG_SZ value includes the closing zero, hence the + 1.
    sys::RegWriteValue(HKEY_CURRENT_USER, HistoryKey(settings_), name, value.c_str(), static_cast<DWORD>(value.size() + 1),
                       REG_SZ);
  }
}

// Stores the address and tells the runtime itself, because CBN_EDITCHANGE is meant for the user's
// typing and cannot be relied on for text set by the program.
void TickerSubPage::SetAddress(const std::string& address) {
  ::SetWindowTextA(Item(IDC_TICKER_URL), address.c_str());
  settings_.Put(kUrlSetting, address);
  runtime_.SetAddress(address);
}

void TickerSubPage::StartNewsLoad(bool interactive) {
  const std::string address = AddressText().substr(0, kAddressLimit);
  // A refused request leaves the box and the history untouched.
  if (!runtime_.RequestLoad(address, interactive)) return;
  if (interactive) {
    std::vector<std::string> entries = AddressEntries();
    // The copy and the box get the new address at the same place, index 0, so an index looked up
    // in the copy can be used to select in the box. The insertion must come before
    // SaveAddressHistory, which reads the entries from the box.
    if (InsertAtTop(entries, address)) {
      HWND box = Item(IDC_TICKER_URL);
      ::SendMessageA(box, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(address.c_str()));
    }
    SaveAddressHistory();
    ::SendMessageA(Item(IDC_TICKER_URL), CB_SETCURSEL, static_cast<WPARAM>(FirstBeginningWith(entries, address)), 0);
  }
}

// Puts the tool bar where the template has its help button. The bar's second button sends the same
// command id, so one handler serves both. The placeholder is destroyed only after the bar exists;
// if creation fails, the plain button remains usable.
void TickerSubPage::CreateToolBar() {
  HWND placeholder = Item(IDB_TICKER_HELP);
  if (!placeholder) return;
  RECT place{};
  ::GetWindowRect(placeholder, &place);
  ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&place), 2);
  // Makes room around the template button, 2 pixels above and 4 below. PickToolBarImages starts
  // from the finished bar, so it does not add this again.
  place.top -= 2;
  place.bottom += 4;
  if (!MakeToolBar(place, fw::WindowDpi(hwnd_))) return;
  ::DestroyWindow(placeholder);
}

// Without a tool bar there is nothing to replace. If the new one cannot be made, MakeToolBar
// returns before touching toolBar_ and the present bar stays.
void TickerSubPage::PickToolBarImages(int dpi) {
  if (!toolBar_.Hwnd()) return;
  RECT place{};
  ::GetWindowRect(toolBar_.Hwnd(), &place);
  ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&place), 2);
  MakeToolBar(place, dpi);
}

HWND TickerSubPage::MakeToolBar(const RECT& place, int dpi) {
  TBBUTTON buttons[2] = {};
  buttons[0].iBitmap = 0;
  buttons[0].idCommand = IDM_TICKER_STYLE_MENU;
  buttons[0].fsState = TBSTATE_ENABLED;
  buttons[0].fsStyle = BTNS_BUTTON;
  buttons[1].iBitmap = 1;
  buttons[1].idCommand = IDB_TICKER_HELP;
  buttons[1].fsState = TBSTATE_ENABLED;
  buttons[1].fsStyle = BTNS_BUTTON;
  // Buttons of 16 pixels at 96 dpi; strips are drawn for the common DPIs.
  const fw::DrawnSize& strip = fw::NearestDrawnSize(kToolBarStrips, fw::ScaleForDpi(16, dpi));
  // A tool bar normally moves itself to the parent's top edge and takes its full width.
  // CCS_NORESIZE and CCS_NOPARENTALIGN prevent that, so the position set below holds.
  HWND bar = ::CreateToolbarEx(hwnd_,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NODIVIDER |
                                   CCS_NOPARENTALIGN,
                               kToolBarId, 2, fw::Module().Instance(), strip.resource, buttons, 2, strip.size,
                               strip.size, strip.size, strip.size, sizeof(TBBUTTON));
  if (!bar) return nullptr;
  toolBar_.Reset(bar);
  ::SetWindowPos(bar, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  return bar;
}

void TickerSubPage::ShowStyleMenu() {
  fw::MenuHandle menu(::CreatePopupMenu());
  ::AppendMenuA(menu.Get(), MF_STRING, IDM_TICKER_COLOUR_BG, "Hintergrund");
  ::AppendMenuA(menu.Get(), MF_STRING, IDM_TICKER_COLOUR_FG, "Text");
  ::AppendMenuA(menu.Get(), MF_STRING, IDM_TICKER_COLOUR_HOVER, "Aktiver Text (Hover)");
  ::AppendMenuA(menu.Get(), MF_STRING, IDM_TICKER_COLOUR_VISITED, "Markierter Text");
  ::AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu.Get(), MF_STRING, IDM_TICKER_STYLE_RESET, "Reset (System)");
  ::AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(menu.Get(), MF_STRING, IDM_TICKER_FONT, "Schrift");
  // TB_GETRECT answers in the tool bar's coordinates, but TrackPopupMenu wants screen coordinates.
  // After the mapping, the menu opens at the button's lower left corner.
  RECT button{};
  ::SendMessageA(toolBar_.Hwnd(), TB_GETRECT, IDM_TICKER_STYLE_MENU, reinterpret_cast<LPARAM>(&button));
  ::MapWindowPoints(toolBar_.Hwnd(), nullptr, reinterpret_cast<POINT*>(&button), 2);
  // TPM_RETURNCMD makes the call return the chosen id, and TPM_NONOTIFY keeps WM_COMMAND from
  // being sent as well. A dismissed menu returns 0 and ends in the default case.
  const int command = static_cast<int>(::TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                        button.left, button.bottom, 0, hwnd_, nullptr));
  // A reference to the shared style, so the colour functions change it in place.
  TickerStyle& style = TickerStrip::Style();
  switch (command) {
    case IDM_TICKER_COLOUR_BG: ChooseColour(style.bg); break;
    case IDM_TICKER_COLOUR_FG: ChooseColour(style.fg); break;
    case IDM_TICKER_COLOUR_HOVER: ChooseColour(style.hover); break;
    case IDM_TICKER_COLOUR_VISITED: ChooseColour(style.visited); break;
    case IDM_TICKER_STYLE_RESET: TickerStrip::ResetStyle(settings_); break;
    case IDM_TICKER_FONT: ChooseFace(); break;
    default: break;
  }
}

void TickerSubPage::ChooseColour(COLORREF& colour) {
  // The dialog works on a copy, so cancelling leaves the style as it was and nothing is saved.
  COLORREF chosen = colour;
  if (!fw::ChooseColourDialog(hwnd_, chosen)) return;
  TickerStrip::Style().sys = 0;
  colour = chosen;
  TickerStrip::SaveStyle(settings_);
}

void TickerSubPage::ChooseFace() {
  LOGFONTA font{};
  // Cuts the name to what lfFaceName can hold, closing zero included. With CF_INITTOLOGFONTSTRUCT
  // the dialog then opens with this face selected.
  lstrcpynA(font.lfFaceName, TickerStrip::Style().font.c_str(), LF_FACESIZE);
  CHOOSEFONTA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = hwnd_;
  choose.lpLogFont = &font;
  choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  if (!::ChooseFontA(&choose)) return;
  // Only the face name is taken over; a size or weight picked in the dialog has no effect.
  TickerStrip::Style().font = font.lfFaceName;
  TickerStrip::Style().sys = 0;
  TickerStrip::SaveStyle(settings_);
}

// Null while the bar is not shown, which OnInitPage uses to set the check box.
HWND TickerSubPage::BarWindow() const { return runtime_.BarShown() ? runtime_.Bar().Hwnd() : nullptr; }

}  // namespace ticker
