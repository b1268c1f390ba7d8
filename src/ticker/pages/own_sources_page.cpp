/*
 * Keeps the user's feeds in two places: the settings store, with address and enabled flag under
 * the source's name, and the list view that shows them. The list is filled from the store when the
 * page opens; adding and importing both end in StoreSource, which writes the store and the row
 * together. Adding fetches the address first and, if the answer is no feed, tests a feed named by
 * that page instead. While filling_ is set, changes to the list are not written back to the store.
 */
#include "ticker/pages/own_sources_page.h"

#include <commctrl.h>

#include <ctime>
#include <vector>

#include "framework/list_view.h"
#include "res/ticker_pages_ids.h"
#include "system/maker_settings.h"
#include "system/process_state.h"
#include "system/remembered_controls.h"
#include "system/core/file_bytes.h"
#include "system/settings_store.h"
#include "text/core/trim.h"
#include "ticker/core/feed_discovery.h"
#include "ticker/core/opml.h"
#include "ticker/core/page_rules.h"
#include "ticker/core/ticker_settings.h"
#include "ticker/runtime/news_load_thread.h"

namespace ticker {

namespace {

// The body limit in bytes of both fetches in OnAdd; it is independent of the stored
// news_body_limit.
constexpr int kFetchLimit = 75000;
constexpr std::size_t kOpmlFileLimit = 4 * 1024 * 1024;  // thousands of sources; more is no list
constexpr const char* kOpmlFilter = "OPML-Dateien (*.opml, *.xml)|*.opml;*.xml|Alle Dateien (*.*)|*.*";

// Restoring and remembering both take the key from here, so they cannot drift apart.
std::string RememberKey(sys::SettingsStore& settings) { return settings.Path() + "\\" + kRememberedControlsKey; }

}  // namespace

// The page keeps references, so all six objects must outlive it; the settings are needed even in
// the destructor.
OwnSourcesPage::OwnSourcesPage(sys::SettingsStore& settings, fw::Shell& shell, MessageBoxes& boxes,
                               PageFetcher& fetcher, FeedChooser& chooser, FileDialogs& files)
    : settings_(settings), shell_(shell), boxes_(boxes), fetcher_(fetcher), chooser_(chooser), files_(files) {
  // A parent gets WM_DESTROY before its child windows are destroyed, so the edits can still be
  // read here.
  OnMessage(WM_DESTROY, [this](fw::Msg& m) {
    Remember();
    m.handled = false;
    return 0;
  });
  OnCommand(IDE_OWN_ADDRESS, EN_CHANGE, [this](fw::Msg&) {
    ::EnableWindow(Item(IDB_OWN_ADD), IsAddableAddress(ItemText(IDE_OWN_ADDRESS)) ? TRUE : FALSE);
    return 0;
  });
  OnCommand(IDB_OWN_ADD, BN_CLICKED, [this](fw::Msg&) {
    OnAdd();
    return 0;
  });
  OnCommand(IDB_OWN_IMPORT, BN_CLICKED, [this](fw::Msg&) {
    OnImport();
    return 0;
  });
  OnCommand(IDB_OWN_EXPORT, BN_CLICKED, [this](fw::Msg&) {
    OnExport();
    return 0;
  });
  OnCommand(IDB_OWN_DELETE, BN_CLICKED, [this](fw::Msg&) {
    OnDelete();
    return 0;
  });
  OnCommand(IDB_OWN_HELP, BN_CLICKED, [this](fw::Msg&) {
    shell_.Open(hwnd_, sys::ProgramPath(), "-help#EigeneNachrichtenquellen", SW_SHOWMAXIMIZED);
    return 0;
  });
  OnCommand(IDB_OWN_RECOMMEND, BN_CLICKED, [this](fw::Msg&) {
    shell_.OpenWebAddress(hwnd_,
                          RecommendAddress(sys::LoadMakerAddresses(settings_).site, ItemText(IDE_OWN_NAME),
                                           ItemText(IDE_OWN_ADDRESS)),
                          SW_SHOW);
    return 0;
  });
  OnNotify(IDL_OWN_SOURCES, LVN_ITEMCHANGED, [this](fw::Msg& m) {
    // For this notification lParam points to an NMLISTVIEW that is valid only while the message is
    // handled.
    OnListChanged(*reinterpret_cast<const NMLISTVIEW*>(m.lParam));
    return 0;
  });
}

HWND OwnSourcesPage::Create(HWND parent) { return fw::Dialog::Create(IDD_OWN_SOURCES, parent); }

void OwnSourcesPage::OnInitPage() {
  // Appending rows and setting their checks raises LVN_ITEMCHANGED; without the flag the first
  // fill would be taken for clicks by the user.
  filling_ = true;
  ::EnableWindow(Item(IDB_OWN_ADD), FALSE);
  ::SendMessageA(Item(IDE_OWN_NAME), EM_LIMITTEXT, 128, 0);
  ::SendMessageA(Item(IDE_OWN_ADDRESS), EM_LIMITTEXT, 1024, 0);
  HWND list = Item(IDL_OWN_SOURCES);
  // The check boxes are the list's state images, which OnListChanged compares.
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  const struct {
    const char* title;
    int width;
  } columns[] = {{"Name", 110}, {"Url", 400}};
  for (const auto& c : columns) fw::ListView(list).AppendColumn(c.title, c.width);
  // The restored address decides whether adding is possible, so the button is set again right
  // after this.
  sys::RestoreControls(hwnd_, RememberKey(settings_));
  ::EnableWindow(Item(IDB_OWN_ADD), IsAddableAddress(ItemText(IDE_OWN_ADDRESS)) ? TRUE : FALSE);
  for (const OwnSource& source : ReadOwnSources(settings_)) AddRow(source.name, source.address, source.enabled);
  filling_ = false;
}

// Covers a page object that goes away while its window still exists. After an earlier WM_DESTROY
// the window is gone and Remember does nothing.
OwnSourcesPage::~OwnSourcesPage() { Remember(); }

void OwnSourcesPage::Remember() {
  if (hwnd_ && ::IsWindow(hwnd_)) sys::RememberControls(hwnd_, RememberKey(settings_));
}

void OwnSourcesPage::FillEdits(const std::string& name, const std::string& address) {
  SetItemText(IDE_OWN_NAME, name);
  SetItemText(IDE_OWN_ADDRESS, address);
}

int OwnSourcesPage::RowCount() const { return fw::ListView(Item(IDL_OWN_SOURCES)).RowCount(); }

std::string OwnSourcesPage::RowText(int row, int column) const {
  return fw::ListView(Item(IDL_OWN_SOURCES)).CellText(row, column);
}

bool OwnSourcesPage::RowChecked(int row) const { return fw::ListView(Item(IDL_OWN_SOURCES)).Checked(row); }

// Compares the name column byte for byte, so "News" and "news" are different rows; the first match
// wins, and -1 means none.
int OwnSourcesPage::FindRow(const std::string& name) const {
  for (int i = 0, n = RowCount(); i < n; ++i)
    if (RowText(i, 0) == name) return i;
  return -1;
}

// A name has one row: if it is already listed, its address and check are overwritten in place. The
// former value of filling_ is put back rather than cleared, because OnInitPage calls this in the
// middle of its own fill.
void OwnSourcesPage::AddRow(const std::string& name, const std::string& address, bool checked) {
  const fw::ListView list(Item(IDL_OWN_SOURCES));
  const bool wasFilling = filling_;
  filling_ = true;
  int row = FindRow(name);
  if (row < 0) row = list.AppendRow(name);
  list.SetCellText(row, 1, address);
  list.SetChecked(row, checked);
  filling_ = wasFilling;
}

void OwnSourcesPage::OnAdd() {
  const std::string address = text::Trim(ItemText(IDE_OWN_ADDRESS));
  std::string name = ItemText(IDE_OWN_NAME);
  if (name.empty()) {
    // With three rows the name becomes "News-4". It also goes into the edit, so the user sees
    // which name is used even if the fetch then fails.
    name = "News-" + std::to_string(RowCount() + 1);
    SetItemText(IDE_OWN_NAME, name);
  }
  // The name becomes the file name of the source's local copy: one the loader would refuse is
  // refused here, before anything is fetched or stored.
  if (!IsAddableSourceName(name)) {
    boxes_.Show(hwnd_, RefusedSourceNameText(name), "Fehler (1)", MB_OK | MB_ICONERROR);
    return;
  }
  const FetchResult result = fetcher_.Fetch(address, kFetchLimit);
  // The loader reads own sources with the feed reader, so "Hinzu" asks the same reader.
  if (result.status == 200 && IsFeedWithItems(result.body, result.contentType, address)) {
    StoreSource(name, address);
    return;
  }
  // A site's own address: its page names its feeds, as feed readers expect.
  std::string feedAddress;
  // Links on the page are read against the address it came from.
  const std::string pageAddress = result.url.empty() ? address : result.url;
  // Any status but 200 skips the search and ends in the last message, which names the typed
  // address.
  const Discovery discovery =
      result.status == 200 ? DiscoverFeed(result, pageAddress, feedAddress) : Discovery::kNone;
  // The user backed out of the choice, so nothing is stored and no error is shown.
  if (discovery == Discovery::kCancelled) return;
  if (discovery == Discovery::kFound) {
    // A feed named by a page is tested just like a typed one. The address edit changes only after
    // success; on failure the typed address stays and the message names the feed's.
    const FetchResult feed = fetcher_.Fetch(feedAddress, kFetchLimit);
    if (feed.status == 200 && IsFeedWithItems(feed.body, feed.contentType, feedAddress)) {
      SetItemText(IDE_OWN_ADDRESS, feedAddress);
      StoreSource(name, feedAddress);
      return;
    }
    boxes_.Show(hwnd_, "Das ist keine geeignete Quelle\n" + feedAddress, "Fehler (1)", MB_OK | MB_ICONERROR);
    return;
  }
  boxes_.Show(hwnd_, "Das ist keine geeignete Quelle\n" + address, "Fehler (1)", MB_OK | MB_ICONERROR);
}

// Writes feedAddress only when it returns kFound. A page that is itself a feed gives kNone, since
// OnAdd has already turned it down. A single link is taken without asking; of three links the
// chooser may answer 0 to 2, and anything else counts as cancelled.
OwnSourcesPage::Discovery OwnSourcesPage::DiscoverFeed(const FetchResult& page, const std::string& pageAddress,
                                                       std::string& feedAddress) {
  const AddressProbe probe = ProbeAddress(page.body, page.contentType, pageAddress);
  if (probe.isFeed || probe.links.empty()) return Discovery::kNone;
  int chosen = 0;
  if (probe.links.size() > 1) {
    chosen = chooser_.Choose(hwnd_, probe.links);
    if (chosen < 0 || chosen >= static_cast<int>(probe.links.size())) return Discovery::kCancelled;
  }
  feedAddress = probe.links[static_cast<std::size_t>(chosen)].address;
  return Discovery::kFound;
}

// Address and flag must go under the same name, because the name is what ties them together.
// Storing an existing name replaces its address and switches the source on again.
void OwnSourcesPage::StoreSource(const std::string& name, const std::string& address) {
  settings_.Put(kOwnSources, name, address);
  settings_.Put(kOwnSourcesEnabled, name, 1);
  AddRow(name, address, true);
}

void OwnSourcesPage::OnImport() {
  fw::FileDialogOptions options;
  options.title = "OPML-Datei importieren";
  options.filter = kOpmlFilter;
  options.defaultExtension = "opml";
  std::string path;
  if (!files_.Open(hwnd_, options, path)) return;
  std::string bytes;
  // A file of exactly 4194304 bytes is still accepted; a larger one gets the same message as an
  // unreadable one.
  if (!sys::ReadFileBytes(path, bytes) || bytes.size() > kOpmlFileLimit) {
    boxes_.Show(hwnd_, "Die Datei kann nicht gelesen werden:\n" + path, "OPML-Import", MB_OK | MB_ICONERROR);
    return;
  }
  const OpmlDocument document = ReadOpml(bytes);
  if (!document.isOpml) {
    boxes_.Show(hwnd_, "Das ist keine OPML-Datei:\n" + path, "OPML-Import", MB_OK | MB_ICONERROR);
    return;
  }
  // The plan is made against the stored sources before any of the new ones is written. Planned
  // additions are stored without a test fetch, unlike those made by OnAdd, and start switched on.
  const OpmlImport import = PlanOpmlImport(document, ReadOwnSources(settings_));
  for (const OwnSource& source : import.added) StoreSource(source.name, source.address);
  boxes_.Show(hwnd_, ImportSummary(import), "OPML-Import", MB_OK | MB_ICONINFORMATION);
}

void OwnSourcesPage::OnExport() {
  fw::FileDialogOptions options;
  options.title = "Eigene Nachrichtenquellen als OPML exportieren";
  options.filter = kOpmlFilter;
  options.defaultExtension = "opml";
  std::string path = "Nachrichtenquellen.opml";
  if (!files_.Save(hwnd_, options, path)) return;
  // The export takes the sources from the store rather than from the rows, and passes the current
  // time along.
  const std::string opml =
      WriteOpml(ReadOwnSources(settings_), "Eigene Nachrichtenquellen", static_cast<std::int64_t>(std::time(nullptr)));
  if (!sys::ReplaceFileBytes(path, opml))
    boxes_.Show(hwnd_, "Die Datei kann nicht geschrieben werden:\n" + path, "OPML-Export",
                MB_OK | MB_ICONERROR);
}

// Goes by the name in the edit, not by the selection; selecting a row copies its name there first.
// A name without a row leaves the list as it is.
void OwnSourcesPage::OnDelete() {
  const std::string name = ItemText(IDE_OWN_NAME);
  settings_.Delete(kOwnSources, name);
  const int row = FindRow(name);
  if (row >= 0) ListView_DeleteItem(Item(IDL_OWN_SOURCES), row);
}

void OwnSourcesPage::OnListChanged(const NMLISTVIEW& change) {
  // The notification also comes for changes other than state, and with item -1 when a change
  // applies to all rows.
  if (filling_ || change.iItem < 0 || !(change.uChanged & LVIF_STATE)) return;
  const UINT checkBefore = change.uOldState & LVIS_STATEIMAGEMASK;
  const UINT checkAfter = change.uNewState & LVIS_STATEIMAGEMASK;
  // The state image is 0x1000 for an unchecked box and 0x2000 for a checked one, so going from
  // 0x1000 to 0x2000 stores 1. A former value of 0 means the row has only just received its box,
  // which is no click.
  if (checkBefore != checkAfter && checkBefore != 0)
    settings_.Put(kOwnSourcesEnabled, RowText(change.iItem, 0), RowChecked(change.iItem) ? 1 : 0);
  // Only the step from unselected to selected fills the edits, so ticking the box of a row already
  // selected keeps what the user has typed.
  if ((change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
    FillEdits(RowText(change.iItem, 0), RowText(change.iItem, 1));
}

}  // namespace ticker
