/*
 * Runs the settings page of the screensaver: check boxes, the change interval, a picture folder
 * and an editable list of pictures. The list control itself holds the picture list; there is no
 * second copy. Toolbar commands, drops and caption edits change its rows, and SaveList then reads
 * them back and stores them under consecutive keys. Two flags, initialising_ and settingCaption_,
 * keep the handlers from treating the page's own changes as the user's. The constructor only
 * registers handlers; the controls are filled in OnInitPage, once the window exists.
 */
#include "screensaver/screensaver_page.h"

#include <commctrl.h>
#include <shlobj.h>

#include <cstring>

#include "framework/core/drawn_size.h"
#include "framework/dpi.h"
#include "framework/handles.h"
#include "framework/list_view.h"
#include "framework/shell_open.h"
#include "framework/module.h"
#include "framework/shell_open.h"
#include "imaging/picture_loader.h"
#include "res/screensaver_ids.h"
#include "screensaver/core/slideshow_rules.h"
#include "screensaver/core/picture_list.h"
#include "screensaver/core/screensaver_settings.h"
#include "screensaver/screensaver_install.h"
#include "system/process_state.h"
#include "system/settings_store.h"

namespace screensaver {

namespace {

const int kToolbarId = 1203;
// Pixels of this colour in the button strips become transparent when the strip is added to the
// image list.
const COLORREF kToolbarKey = RGB(255, 0, 255);
constexpr UINT kDpiChangedAfterParent = 0x02E3;  // WM_DPICHANGED_AFTERPARENT, Windows 10 1703 on
constexpr fw::DrawnSize kToolbarStrips[] = {{16, IDR_SCREENSAVER_TOOLBAR},
                                        {20, IDR_SCREENSAVER_TOOLBAR_20},
                                        {24, IDR_SCREENSAVER_TOOLBAR_24},
                                        {32, IDR_SCREENSAVER_TOOLBAR_32}};

// The position in this table is the value stored and the one IntervalMs takes, so both must change
// together: entry 3 says 30 seconds and IntervalMs(3) gives 30000.
const char* const kIntervalTexts[] = {"Kein Bilder", "Bildertausch alle 5 Sek", "Bildertausch alle 15 Sek",
                                      "Bildertausch alle 30 Sek", "Bildertausch alle 60 Sek",
                                      "Bildertausch alle 120 Sek"};

// Ties a check box to its stored setting. The constructor and OnInitPage both walk the same table,
// so one entry is enough to have a box loaded and saved.
struct Option {
  int id;
  const sys::IntSetting* row;
};
const Option kOptions[] = {
    {IDX_SAVER_CLOCK, &kClockOnSetting},     {IDX_SAVER_FLAKES, &kFlakesOnSetting},
    {IDX_SAVER_RANDOM, &kRandomOrderSetting}, {IDX_SAVER_CAPTIONS, &kCaptionsOnSetting},
    {IDX_SAVER_FRAME, &kFrameOnSetting},     {IDX_SAVER_TICKER, &kTickerOnSetting},
    {IDX_SAVER_FOLDER, &kUseFolderSetting},
};

// The toolbar resource: button size, count, then one command id per button (0: a gap). The
// usual layout is 16-bit words after a version word of 1; the GNU resource compiler writes
// 32-bit words without the version. Both are read.
struct ToolbarLayout {
  int width = 0;
  int height = 0;
  std::vector<int> items;
};

// Returns false when the data is shorter than its own button count claims, before any item is
// read.
bool ReadToolbar(const void* data, DWORD size, ToolbarLayout& out) {
  const auto* words = static_cast<const WORD*>(data);
  // The 32-bit form begins with the button width, so a first word of 1 can only be mistaken for a
  // version if buttons were one pixel wide.
  if (size >= 8 && words[0] == 1) {
    const DWORD count = words[3];
    // Four header words, then one word per item: 7 items need 8 + 14 = 22 bytes.
    if (size < 8 + 2 * count) return false;
    out.width = words[1];
    out.height = words[2];
    for (DWORD i = 0; i < count; ++i) out.items.push_back(words[4 + i]);
    return true;
  }
  const auto* dwords = static_cast<const DWORD*>(data);
  if (size < 12) return false;
  const DWORD count = dwords[2];
  // The limit on the count is tested first because 4 * count could wrap around in 32 bits:
  // 0x40000000 items would come out as 0 bytes and pass the size test.
  if (count > 64 || size < 12 + 4 * count) return false;
  out.width = static_cast<int>(dwords[0]);
  out.height = static_cast<int>(dwords[1]);
  for (DWORD i = 0; i < count; ++i) out.items.push_back(static_cast<int>(dwords[3 + i]));
  return true;
}

// Preselects the folder whose path ChooseFolder passes as data. The selection can only be set once
// the dialog reports that it is initialised; TRUE says that data is a path and not an item id
// list.
int CALLBACK StartBrowseAt(HWND window, UINT message, LPARAM, LPARAM data) {
  if (message == BFFM_INITIALIZED && data) ::SendMessageA(window, BFFM_SETSELECTIONA, TRUE, data);
  return 0;
}

}  // namespace

ScreensaverPage::ScreensaverPage(sys::SettingsStore& settings) : settings_(settings) {
  for (const Option& o : kOptions)
    OnCommand(o.id, BN_CLICKED, [this, o](fw::Msg&) {
      if (!initialising_)
        settings_.Put(*o.row, ::IsDlgButtonChecked(Hwnd(), o.id) == BST_CHECKED ? 1 : 0);
      return LRESULT{0};
    });
  OnCommand(IDC_SAVER_INTERVAL, CBN_SELENDOK, [this](fw::Msg&) {
    const LRESULT chosen = ::SendMessageA(Item(IDC_SAVER_INTERVAL), CB_GETCURSEL, 0, 0);
    // The list index itself is the stored value; CB_ERR means that no entry is selected.
    if (!initialising_ && chosen != CB_ERR) settings_.Put(kIntervalSetting, static_cast<int>(chosen));
    return LRESULT{0};
  });
  OnCommand(IDE_SAVER_CAPTION, EN_UPDATE, [this](fw::Msg&) {
    OnCaptionEdited();
    return LRESULT{0};
  });
  OnCommand(IDB_SAVER_TEST, BN_CLICKED, [this](fw::Msg&) {
    InstallAsScreensaver(Hwnd());
    return LRESULT{0};
  });
  OnCommand(IDB_SAVER_FOLDER, BN_CLICKED, [this](fw::Msg&) {
    ChooseFolder();
    return LRESULT{0};
  });
  OnCommand(IDM_FILE_NEW, [this](fw::Msg&) {
    AddByDialog();
    return LRESULT{0};
  });
  OnCommand(IDM_EDIT_CLEAR, [this](fw::Msg&) {
    DeleteSelected();
    return LRESULT{0};
  });
  OnCommand(IDM_SAVER_MOVE_UP, [this](fw::Msg&) {
    MoveSelected(true);
    return LRESULT{0};
  });
  OnCommand(IDM_SAVER_MOVE_DOWN, [this](fw::Msg&) {
    MoveSelected(false);
    return LRESULT{0};
  });
  OnCommand(IDM_HELP, [this](fw::Msg&) {
    fw::ShellOpen(Hwnd(), sys::ProgramPath(), "-help#Bildschirmschoner", SW_SHOWMAXIMIZED);
    return LRESULT{0};
  });
  OnNotify(IDL_SAVER_PICTURES, LVN_ITEMCHANGED, [this](fw::Msg& m) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(m.lParam);
    // The list reports each change of an item, also of its text or focus. Only the step from
    // unselected to selected brings a new caption into the edit field.
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
        !(change->uOldState & LVIS_SELECTED)) {
      // Setting the text raises EN_UPDATE just as typing does. Without the flag OnCaptionEdited
      // would write this caption into the first selected row, which in a multiple selection may be
      // another one.
      settingCaption_ = true;
      SetItemText(IDE_SAVER_CAPTION, fw::ListView(List()).CellText(change->iItem, 0));
      settingCaption_ = false;
    }
    return LRESULT{0};
  });
  OnMessage(WM_NOTIFY, [](fw::Msg& m) {
    // Tool tips of the toolbar buttons.
    auto* tip = reinterpret_cast<NMTTDISPINFOA*>(m.lParam);
    // Other notifications pass through here as well, so the message counts as unhandled until a
    // tip text has been supplied. The fields beyond hdr are valid only once the code has been
    // checked.
    m.handled = false;
    if (tip->hdr.code != TTN_GETDISPINFOA) return LRESULT{0};
    switch (tip->hdr.idFrom) {
      case IDM_FILE_NEW: tip->lpszText = const_cast<char*>("Bilder hinzufügen"); break;
      case IDM_SAVER_MOVE_UP: tip->lpszText = const_cast<char*>("Nach oben"); break;
      case IDM_EDIT_CLEAR: tip->lpszText = const_cast<char*>("Löschen"); break;
      case IDM_SAVER_MOVE_DOWN: tip->lpszText = const_cast<char*>("Nach unten"); break;
      case IDM_HELP: tip->lpszText = const_cast<char*>("Hilfe"); break;
      default: return LRESULT{0};
    }
    m.handled = true;
    return LRESULT{0};
  });
  // Moved to a monitor of another DPI (after the main window has laid out its children anew).
  OnMessage(kDpiChangedAfterParent, [this](fw::Msg& m) {
    PickToolbarImages(fw::WindowDpi(Hwnd()));
    m.handled = false;
    return LRESULT{0};
  });
  OnMessage(WM_DROPFILES, [this](fw::Msg& m) {
    OnDropFiles(reinterpret_cast<HDROP>(m.wParam));
    return LRESULT{0};
  });
}

ScreensaverPage::~ScreensaverPage() {
  // A toolbar does not destroy the image list it was given, so the page does.
  if (images_) ::ImageList_Destroy(images_);
}

HWND ScreensaverPage::Create(HWND parent) { return fw::Dialog::Create(IDD_SCREENSAVER_PAGE, parent); }

void ScreensaverPage::OnInitPage() {
  initialising_ = true;
  sys::SettingsStore& settings = settings_;
  // The columns must exist before LoadRows, which fills cells 1 and 2 of each row.
  CreateColumns();
  CreateToolbar();
  ::DragAcceptFiles(Hwnd(), TRUE);

  HWND interval = Item(IDC_SAVER_INTERVAL);
  for (const char* text : kIntervalTexts) ::SendMessageA(interval, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  ::SendMessageA(interval, CB_SETCURSEL, IntervalChoice(settings.Get(kIntervalSetting)), 0);

  LoadRows();
  // Selecting the first row raises LVN_ITEMCHANGED, and that handler fills the caption field.
  if (RowCount() > 0) SelectOnly(0);
  UpdateCount();

  for (const Option& o : kOptions)
    ::CheckDlgButton(Hwnd(), o.id, settings.Get(*o.row) ? BST_CHECKED : BST_UNCHECKED);
  SetItemText(IDE_SAVER_FOLDER, settings.Get(kFolderSetting));
  initialising_ = false;
}

namespace {

// Sized to its header, a column of Wine 8 is a pixel or more short of its title and the header
// cuts the title with an ellipsis ("Titel/Text/Bildi..." at 96 dpi: 110 pixels for a title of
// 99 and the header's margins of 6): the column is widened to the title and those margins.
void WidenToTitle(HWND list, int column) {
  HWND header = ListView_GetHeader(list);
  char title[64] = {};
  HDITEMA item{};
  item.mask = HDI_TEXT;
  item.pszText = title;
  item.cchTextMax = sizeof title;
  if (!header || !Header_GetItem(header, column, &item)) return;
  fw::WindowDC dc(header);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(header, WM_GETFONT, 0, 0));
  // The title must be measured in the font the header draws with; a header that reports none is
  // measured in the default GUI font.
  fw::SelectGuard select(dc.Get(), font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  ::GetTextExtentPoint32A(dc.Get(), title, lstrlenA(title), &size);
  // At 96 dpi an edge is usually 2 pixels, so the title of 99 pixels asks for 99 + 12 = 111, one
  // more than the 110 it was given.
  const int needed = size.cx + 6 * ::GetSystemMetrics(SM_CXEDGE);  // 3 edges at either side
  if (ListView_GetColumnWidth(list, column) < needed) ListView_SetColumnWidth(list, column, needed);
}

}  // namespace

void ScreensaverPage::CreateColumns() {
  HWND list = List();
  ::SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  const char* const titles[] = {"Titel/Text/Bildinfo", "Hintergrundbilder", "Voller Path"};
  // All columns are added before one is sized: LVSCW_AUTOSIZE_USEHEADER stretches the last column
  // over the remaining width, and each would be the last one if sized right after it was added.
  // The order (caption, file name, path) is the one ReadRows and WriteRows rely on.
  for (const char* title : titles) fw::ListView(list).AppendColumn(title, 200);
  for (int i = 0; i < 3; ++i) {
    ::SendMessageA(list, LVM_SETCOLUMNWIDTH, i, LVSCW_AUTOSIZE_USEHEADER);
    WidenToTitle(list, i);
  }
}

void ScreensaverPage::CreateToolbar() {
  const HINSTANCE instance = fw::Module().Instance();
  HRSRC found = ::FindResourceA(instance, MAKEINTRESOURCEA(IDR_SCREENSAVER_TOOLBAR), MAKEINTRESOURCEA(241));
  HGLOBAL loaded = found ? ::LoadResource(instance, found) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  ToolbarLayout layout;
  // Without readable layout data the page goes on without a toolbar; toolbar_ stays null, which
  // PickToolbarImages checks for.
  if (!data || !ReadToolbar(data, ::SizeofResource(instance, found), layout)) return;

  // A placeholder control in the dialog template marks the toolbar's place. Its rectangle comes in
  // screen coordinates and is mapped to the page, as two points.
  RECT place{};
  ::GetWindowRect(Item(IDT_SAVER_TOOLBAR_PLACE), &place);
  ::MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&place), 2);
  // The CCS_ styles keep the toolbar in that rectangle; by default it would move to the top edge
  // of the page and take its full width.
  toolbar_ = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE |
                                   CCS_NOPARENTALIGN,
                               place.left, place.top, place.right - place.left, place.bottom - place.top, Hwnd(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToolbarId)), instance, nullptr);
  if (!toolbar_) return;
  ::SendMessageA(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // Kept as the unscaled 96 dpi width, so that each DPI change scales from the same base and
  // rounding does not add up.
  buttonSize_ = layout.width;
  PickToolbarImages(fw::WindowDpi(Hwnd()));
  std::vector<TBBUTTON> buttons;
  int picture = 0;
  for (int command : layout.items) {
    TBBUTTON b{};
    b.idCommand = command;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = b.idCommand ? BTNS_BUTTON : BTNS_SEP;
    // The strips hold no picture for a gap, so only real buttons advance the index: items 10, 0,
    // 11 get picture 0, a gap and picture 1. For a separator iBitmap is its width in pixels.
    b.iBitmap = b.idCommand ? picture++ : 6;
    buttons.push_back(b);
  }
  ::SendMessageA(toolbar_, TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
}

// Runs once while the toolbar is built and again after each DPI change. A button of 16 pixels at
// 144 dpi asks for 24, which has a strip of its own; sizes in between take the nearest strip.
void ScreensaverPage::PickToolbarImages(int dpi) {
  if (!toolbar_) return;
  // The resource gives the buttons' size at 96 dpi; strips are drawn for the common DPIs.
  const fw::DrawnSize& strip = fw::NearestDrawnSize(kToolbarStrips, fw::ScaleForDpi(buttonSize_, dpi));
  // On the first call no buttons have been added yet and the count is 0, hence the fallback of 5
  // for the list's initial size.
  const int count = static_cast<int>(::SendMessageA(toolbar_, TB_BUTTONCOUNT, 0, 0));
  HIMAGELIST images = ::ImageList_Create(strip.size, strip.size, ILC_COLOR24 | ILC_MASK, count > 0 ? count : 5, 0);
  if (HBITMAP picture = ::LoadBitmapA(fw::Module().Instance(), MAKEINTRESOURCEA(strip.resource))) {
    ::ImageList_AddMasked(images, picture, kToolbarKey);
    ::DeleteObject(picture);
  }
  ::SendMessageA(toolbar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
  // The old list goes only after the toolbar has been switched to the new one, so the toolbar does
  // not refer to a destroyed list.
  if (images_) ::ImageList_Destroy(images_);
  images_ = images;
  ::InvalidateRect(toolbar_, nullptr, TRUE);
}

void ScreensaverPage::LoadRows() {
  const int count = settings_.Get(kPictureCountSetting);
  for (int i = 0; i < count; ++i) {
    const std::string key = PictureKey(i);
    const std::string path = settings_.Get(kPicturePaths, key);
    const std::string name = FileNameOf(path);
    // An entry without a file name is left out and the rows close up. With a count of 3 and an
    // empty path at number 1, entries 0 and 2 become rows 0 and 1, and the next SaveList stores
    // them under those numbers.
    if (!name.empty()) AppendRow({settings_.Get(kPictureCaptions, key), name, path, false});
  }
}

int ScreensaverPage::RowCount() const { return fw::ListView(List()).RowCount(); }

// Adds the row at the list's end; row.selected is not applied here.
void ScreensaverPage::AppendRow(const PictureRow& row) {
  const int at = fw::ListView(List()).AppendRow(row.caption);
  if (at < 0) return;
  fw::ListView(List()).SetCellText(at, 1, row.fileName);
  fw::ListView(List()).SetCellText(at, 2, row.path);
}

std::vector<PictureRow> ScreensaverPage::ReadRows() const {
  std::vector<PictureRow> rows;
  for (int i = 0, n = RowCount(); i < n; ++i)
    rows.push_back({fw::ListView(List()).CellText(i, 0), fw::ListView(List()).CellText(i, 1), fw::ListView(List()).CellText(i, 2),
                    ::SendMessageA(List(), LVM_GETITEMSTATE, i, LVIS_SELECTED) != 0});
  return rows;
}

// Overwrites the cells in place and neither adds nor removes rows, so the vector must have as many
// entries as the list, as one from ReadRows has.
void ScreensaverPage::WriteRows(const std::vector<PictureRow>& rows) {
  settingCaption_ = true;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    // The caption is written before the selection state, because selecting a row makes the
    // LVN_ITEMCHANGED handler copy cell 0 into the edit field.
    fw::ListView(List()).SetCellText(i, 0, rows[i].caption);
    fw::ListView(List()).SetCellText(i, 1, rows[i].fileName);
    fw::ListView(List()).SetCellText(i, 2, rows[i].path);
    LVITEMA state{};
    // The mask limits the change to the selection; the focus stays where it was.
    state.stateMask = LVIS_SELECTED;
    state.state = rows[i].selected ? LVIS_SELECTED : 0;
    ::SendMessageA(List(), LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&state));
  }
  settingCaption_ = false;
}

void ScreensaverPage::SelectOnly(int row) {
  LVITEMA state{};
  // Index -1 addresses all items, so this first call clears selection and focus everywhere. With
  // row -1, as after deleting the last picture, the function ends there.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  if (row < 0) return;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(List(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  ::SendMessageA(List(), LVM_SETSELECTIONMARK, 0, row);
  ::SendMessageA(List(), LVM_ENSUREVISIBLE, row, FALSE);
}

int ScreensaverPage::SelectedRow() const {
  // Starting from -1 includes row 0 in the search. The result is the first selected row, or -1
  // when none is selected.
  return static_cast<int>(::SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool ScreensaverPage::AddPicture(const std::string& path, std::vector<RefusedPicture>* tooLarge) {
  // The header only: a picture is never decoded here, on the window's thread.
  imaging::PictureHeader header;
  const imaging::PictureResult check = imaging::CheckPictureFile(path, &header);
  // A picture that is too large is collected instead of reported, so that the caller can name all
  // of them in one message. Other failures only show in the result. tooLarge must not be null.
  if (check == imaging::PictureResult::TooLarge) tooLarge->push_back({FileNameOf(path), header.width, header.height});
  if (check != imaging::PictureResult::Ok) return false;
  const std::string name = FileNameOf(path);
  AppendRow({CaptionFromFileName(name), name, path, false});
  return true;
}

void ScreensaverPage::AddByDialog() {
  // One buffer takes the folder and all chosen names. It has to start with a zero, since the
  // dialog reads its content as the name to preselect.
  std::vector<char> buffer(64 * 1024, '\0');
  // The filter list must end in two zeros; the second is the one the compiler puts after the
  // literal.
  const char filter[] = "Bitmap(*.bmp;*.jpg;*.jpeg;*.png;*.gif)\0*.bmp;*.jpg;*.jpeg;*.png;*.gif\0"
                        "Alle Dateien (*.*)\0*.*\0";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = Hwnd();
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrTitle = "Hintergrund Bilder für deinen Bildschirmschoner";
  ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  // The file dialog can change the current directory of the whole process, so it is noted here and
  // put back whether or not a file was chosen.
  char current[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, current);
  const bool chosen = ::GetOpenFileNameA(&ofn) != FALSE;
  ::SetCurrentDirectoryA(current);
  if (!chosen) return;
  // One file: its full path. Several: the folder, then the names, each ending in a zero.
  std::vector<std::string> parts;
  // An empty string ends the list. For "C:\Bilder", "a.jpg", "b.png" there are three parts, and
  // the two names are joined to the folder; with a single part the joining loop below does not
  // run.
  for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1) parts.push_back(p);
  std::vector<std::string> files;
  if (parts.size() == 1) files = parts;
  for (std::size_t i = 1; i < parts.size(); ++i) files.push_back(JoinPath(parts[0], parts[i]));
  std::vector<RefusedPicture> tooLarge;
  for (const std::string& file : files)
    if (file.size() > 4) AddPicture(file, &tooLarge);
  // Saved before the message, so the new rows are already stored while the box waits for an
  // answer.
  SaveList();
  ReportTooLarge(tooLarge);
}

void ScreensaverPage::ReportTooLarge(const std::vector<RefusedPicture>& tooLarge) {
  if (!tooLarge.empty()) ::MessageBoxA(Hwnd(), TooLargeMessage(tooLarge).c_str(), "", MB_OK);
}

void ScreensaverPage::OnDropFiles(HDROP drop) {
  bool added = false;
  std::vector<RefusedPicture> tooLarge;
  // The index 0xFFFFFFFF asks for the number of dropped files.
  const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length query leaves out the terminating zero, hence the + 1.
    std::vector<char> name(::DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
    ::DragQueryFileA(drop, i, name.data(), static_cast<UINT>(name.size()));
    if (AddPicture(name.data(), &tooLarge)) added = true;
  }
  ::DragFinish(drop);
  // A drop that added no row leaves the stored list untouched.
  if (added) SaveList();
  ReportTooLarge(tooLarge);
}

void ScreensaverPage::DeleteSelected() {
  // Read before deleting, as the control may move the mark when rows go. With mark 4 and rows 3
  // and 4 of five deleted, three rows remain and row 2 is selected.
  const int mark = static_cast<int>(::SendMessageA(List(), LVM_GETSELECTIONMARK, 0, 0));
  // From the bottom, so that a deletion does not shift the rows still to be tested.
  for (int i = RowCount() - 1; i >= 0; --i)
    if (::SendMessageA(List(), LVM_GETITEMSTATE, i, LVIS_SELECTED)) ::SendMessageA(List(), LVM_DELETEITEM, i, 0);
  SelectOnly(SelectionAfterDelete(mark, RowCount()));
  ::SetFocus(List());
  SaveList();
}

void ScreensaverPage::MoveSelected(bool up) {
  // The move works on a copy of the rows, selection included, which is then written back over the
  // same cells. Moving B and C up in A, B, C gives B, C, A with both still selected.
  std::vector<PictureRow> rows = ReadRows();
  if (up)
    MoveSelectedUp(rows);
  else
    MoveSelectedDown(rows);
  WriteRows(rows);
  SaveList();
}

void ScreensaverPage::OnCaptionEdited() {
  // Goes on only for the user's typing, not for text the page puts into the field itself.
  if (initialising_ || settingCaption_) return;
  const int row = SelectedRow();
  if (row < 0) return;
  // With several rows selected only the first takes the caption. The whole list is saved with each
  // edit.
  fw::ListView(List()).SetCellText(row, 0, ItemText(IDE_SAVER_CAPTION));
  SaveList();
}

void ScreensaverPage::SaveList() {
  const std::vector<PictureRow> rows = ReadRows();
  // The count decides what LoadRows reads. When the list has become shorter, entries with higher
  // numbers are not removed here, but they are no longer read.
  settings_.Put(kPictureCountSetting, static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string key = PictureKey(static_cast<int>(i));
    settings_.Put(kPicturePaths, key, rows[i].path);
    settings_.Put(kPictureCaptions, key, rows[i].caption);
  }
  ++saves_;
  UpdateCount();
}

void ScreensaverPage::UpdateCount() { SetItemText(IDT_SAVER_COUNT, CountLabel(RowCount())); }

void ScreensaverPage::ChooseFolder() {
  // Must live until the dialog closes, because the callback gets a pointer into this string.
  const std::string start = ItemText(IDE_SAVER_FOLDER);
  char display[MAX_PATH] = {};
  BROWSEINFOA bi{};
  bi.hwndOwner = Hwnd();
  bi.pszDisplayName = display;
  bi.lpszTitle = "Verzeichnisauswahl / Select a directory:";
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  bi.lpfn = StartBrowseAt;
  // 0 for an empty field makes StartBrowseAt leave the dialog's own starting point.
  bi.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST chosen = ::SHBrowseForFolderA(&bi);
  if (!chosen) return;
  char path[MAX_PATH] = {};
  // The item list belongs to the caller, so it is freed right after the conversion, before either
  // outcome is handled.
  const bool ok = ::SHGetPathFromIDListA(chosen, path) != FALSE;
  ::CoTaskMemFree(chosen);
  if (!ok) {
    ::MessageBoxA(Hwnd(), "Failed to get directory", nullptr, MB_OK | MB_ICONERROR);
    return;
  }
  SetItemText(IDE_SAVER_FOLDER, path);
  // Stored here directly, since the constructor registers no edit handler for the folder field.
  settings_.Put(kFolderSetting, path);
}

}  // namespace screensaver
