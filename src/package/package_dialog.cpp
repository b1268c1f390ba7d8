/*
 * Runs the sending dialog from the first look at the pictures to the finished ZIP, and branches
 * off to the welcome side when the process is in package mode. Initialisation collects the file
 * table without writing anything, so that the previews have something to show. The OK button
 * stores the texts, collects again, builds the package in the temporary folder, then moves and
 * zips it. The collected contents are the shared state: CollectPackage fills them and ShowPreview
 * walks through them. The temporary folder must be set before the first collection, because paths
 * are built on it.
 */
#include "package/package_dialog.h"

#include <iterator>

#include "package/core/carried_settings.h"
#include "package/core/package_settings.h"
#include "package/package_output.h"
#include "package/package_start.h"
#include "res/package_ids.h"
#include "res/screensaver_ids.h"
#include "system/maker_settings.h"
#include "system/process_state.h"
#include "system/program_name.h"
#include "system/settings_store.h"

namespace package {

namespace {

constexpr int kEditLimit = 4096;
// Posted when the dialog has been shown: the previews are put over it again. (Under Wine
// without a window manager the dialog still covers its owned popups; Windows keeps them above.)
constexpr UINT kRaisePreviewsMessage = WM_APP + 0x54;

// Copies the description of `base`, or of the stock GUI font when it is null, and changes only
// weight, height and, if given, the face. The new font belongs to the caller, here the fw::Font
// members.
HFONT FontLike(HFONT base, int weight, double heightFactor, const char* face) {
  LOGFONTA lf{};
  ::GetObjectA(base ? base : ::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfWeight = weight;
  // The cast cuts towards zero: a height of -11 with factor 1.1 gives -12.1 and is stored as -12.
  if (heightFactor != 1.0) lf.lfHeight = static_cast<LONG>(lf.lfHeight * heightFactor);
  if (face) lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
  return ::CreateFontIndirectA(&lf);
}

}  // namespace

PackageDialog::PackageDialog(sys::SettingsStore& settings) : settings_(settings), clock_(settings) {
  OnMessage(WM_INITDIALOG, [this](fw::Msg&) {
    OnInit();
    return TRUE;
  });
  // Owned popups do not move along with their owner, so each move puts the previews back over
  // their group boxes. Leaving `handled` false lets the normal processing run as well.
  OnMessage(WM_MOVE, [this](fw::Msg& m) {
    PlacePreviews();
    m.handled = false;
    return 0;
  });
  OnMessage(WM_SHOWWINDOW, [this](fw::Msg& m) {
    // WM_SHOWWINDOW arrives before the window is visible. Posting delays the raise until the
    // dialog is on the screen; a direct call here would come too early.
    if (m.wParam) Post(kRaisePreviewsMessage);
    m.handled = false;
    return 0;
  });
  OnMessage(kRaisePreviewsMessage, [this](fw::Msg&) {
    PlacePreviews();
    return 0;
  });
  OnCommand(IDOK, [this](fw::Msg&) {
    OnNext();
    return 0;
  });
  OnCommand(IDCANCEL, [this](fw::Msg&) {
    OnCancel();
    return 0;
  });
  OnCommand(IDB_PACKAGE_PREVIOUS, [this](fw::Msg&) {
    ShowPreview(-1);
    return 0;
  });
  OnCommand(IDB_PACKAGE_NEXT, [this](fw::Msg&) {
    ShowPreview(+1);
    return 0;
  });
}

PackageDialog::~PackageDialog() = default;

INT_PTR PackageDialog::Run(HWND parent) { return DoModal(IDD_PACKAGE, parent); }

HWND PackageDialog::CreateModeless(HWND parent) { return Create(IDD_PACKAGE, parent); }

// EndDialog is valid for a modal dialog only, so the modeless form is destroyed instead and `code`
// is dropped there.
void PackageDialog::Finish(int code) {
  if (IsModal())
    ::EndDialog(hwnd_, code);
  else
    Destroy();
}

void PackageDialog::OnInit() {
  temporaryFolder_ = TemporaryFolder();
  welcome_ = PackageMode();
  SetUpControls();
  // The welcome side has its own set-up, so nothing is collected from the local settings and the
  // sender's texts are not filled in.
  if (welcome_) {
    InitWelcome();
    return;
  }
  FillTexts();

  CreatePicturePreview();

  // Must come before ShowPreview, which needs the file table. The result is not needed: declining
  // the question about unreadable files leaves the dialog open.
  CollectPackage("", true);

  CreateClockPreview();
  PlacePreviews();
  ShowPreview(0);
}

void PackageDialog::SetUpControls() {
  makerLink_.Attach(Item(IDK_PACKAGE_MAKER));
  creatorLink_.Attach(Item(IDK_PACKAGE_CREATOR));
  // Read before the button gets its bold font, since the bold one is derived from it. WM_SETFONT
  // does not hand the font over to the control, so both fonts live in members as long as the
  // dialog uses them.
  HFONT dialogFont = reinterpret_cast<HFONT>(::SendMessageA(Item(IDOK), WM_GETFONT, 0, 0));
  boldFont_.Reset(FontLike(dialogFont, FW_BOLD, 1.0, nullptr));
  noticeFont_.Reset(FontLike(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), 800, 1.1, "Tahoma"));
  ::SendMessageA(Item(IDOK), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.Get()), TRUE);
  SetItemText(IDOK, "OK\nWeiter");
  ::SendMessageA(Item(IDT_PACKAGE_CUSTOMISED), WM_SETFONT, reinterpret_cast<WPARAM>(noticeFont_.Get()), TRUE);
  ::SendMessageA(Item(IDT_PACKAGE_PRIVATE), WM_SETFONT, reinterpret_cast<WPARAM>(noticeFont_.Get()), TRUE);
  for (int id : {IDE_PACKAGE_NAME, IDE_PACKAGE_HOMEPAGE, IDE_PACKAGE_THEME, IDE_PACKAGE_MESSAGE, IDE_PACKAGE_TICKER})
    ::SendMessageA(Item(id), EM_SETLIMITTEXT, kEditLimit, 0);

  const sys::MakerAddresses maker = sys::LoadMakerAddresses(settings_);
  ::ShowWindow(Item(IDK_PACKAGE_CREATOR), SW_HIDE);
  makerLink_.SetLabel(maker.site);
  makerLink_.SetTarget(maker.site + "?seite=Freeware&SID=" + sys::ProgramName());
}

// The message is kept in the settings in a one-line form; FromStoredLine undoes here what
// ToStoredLine does in StoreTexts.
void PackageDialog::FillTexts() {
  sys::SettingsStore& store = settings_;
  const std::string ticker = store.Get(ticker::kUrlSetting);
  store.Put(kSenderTickerSetting, ticker);
  SetItemText(IDE_PACKAGE_NAME, store.Get(kSenderNameSetting));
  SetItemText(IDE_PACKAGE_HOMEPAGE, store.Get(kSenderHomepageSetting));
  SetItemText(IDE_PACKAGE_THEME, store.Get(kSenderThemeSetting));
  SetItemText(IDE_PACKAGE_MESSAGE, FromStoredLine(store.Get(kSenderMessageSetting)));
  SetItemText(IDE_PACKAGE_TICKER, ticker);
}

// The rectangle is in screen coordinates, which is what placing popup windows needs. It also works
// for a hidden control, and both group boxes are hidden once they have served as placeholders.
RECT PackageDialog::GroupRect(int id) const {
  RECT r{};
  ::GetWindowRect(Item(id), &r);
  return r;
}

void PackageDialog::CreatePicturePreview() {
  // Without a window the preview is simply left out: PlacePreviews and ShowPreview both test the
  // handle first.
  if (!preview_.Create(hwnd_)) return;
  preview_.ModifyExStyle(0, WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT);
  preview_.LoadFrame(IDR_PICTURE_FRAME);
  ::ShowWindow(Item(IDG_PACKAGE_PICTURES), SW_HIDE);
  const RECT r = GroupRect(IDG_PACKAGE_PICTURES);
  ::SetWindowPos(preview_.Hwnd(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void PackageDialog::CreateClockPreview() {
  ::ShowWindow(Item(IDG_PACKAGE_CLOCK), SW_HIDE);
  const RECT r = GroupRect(IDG_PACKAGE_CLOCK);
  // The section has to be set before the window is created and emptied only afterwards, so that
  // the preview starts from the desktop clock's section.
  clock_.SetSection(clk::kDesktopClockSection);
  clock_.SetReadPlacement(false);
  if (!clock_.CreateClockWindow(hwnd_)) return;
  // With an empty section the preview writes nothing back into the sender's clock settings.
  clock_.SetSection("");
  // The group's width is passed for both measures, so its height plays no part.
  clock_.SetSize(r.right - r.left, r.right - r.left);
  clock_.ModifyExStyle(WS_EX_TRANSPARENT, WS_EX_TOOLWINDOW);
  clock_.ShowClock(true, false);
}

// Moves and raises without resizing or taking the focus from the dialog; the zero sizes are
// ignored because of SWP_NOSIZE. The picture window is shown only once it holds a picture. The
// clock's face is a window of its own and is raised after the clock, which leaves it on top.
void PackageDialog::PlacePreviews() {
  if (preview_.Hwnd()) {
    const RECT r = GroupRect(IDG_PACKAGE_PICTURES);
    ::SetWindowPos(preview_.Hwnd(), HWND_TOP, r.left, r.top, 0, 0,
                   SWP_NOACTIVATE | SWP_NOSIZE | (preview_.HasPicture() ? SWP_SHOWWINDOW : 0));
  }
  if (clock_.Hwnd()) {
    const RECT r = GroupRect(IDG_PACKAGE_CLOCK);
    const UINT flags = SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW;
    ::SetWindowPos(clock_.Hwnd(), HWND_TOP, r.left, r.top, 0, 0, flags);
    if (clock_.Face().Hwnd()) ::SetWindowPos(clock_.Face().Hwnd(), HWND_TOP, r.left, r.top, 0, 0, flags);
  }
}

// Works in three depths: `collectOnly` stops after table and settings, an empty base name stops
// after the package in the temporary folder, and a base name goes on to the output files.
bool PackageDialog::CollectPackage(const std::string& baseName, bool collectOnly) {
  contents_.settings.clear();
  std::string clockPaths[clk::kRoleCount];
  for (int r = 0; r < clk::kRoleCount; ++r) clockPaths[r] = clock_.Path(r);
  // At the start relative paths are looked up in the temporary folder; the package itself takes
  // them below the program folder, the current folder of a running program.
  std::string programFolder = sys::ProgramPath();
  // Cuts the file name off: "C:\Tools\show.exe" becomes "C:\Tools", and a path without a backslash
  // becomes empty.
  programFolder.resize(programFolder.rfind('\\') == std::string::npos ? 0 : programFolder.rfind('\\'));
  CollectFiles(settings_, clockPaths, collectOnly ? temporaryFolder_ : programFolder, contents_);
  if (!contents_.unreadable.empty()) {
    const std::string question =
        "Folgende Datein konnten nicht gelesen werden.\nSollen diese ausgelassen werden ?\n\n" + contents_.unreadable;
    // Anything but Yes, including Cancel, ends the collection before the settings are gathered.
    if (::MessageBoxA(hwnd_, question.c_str(), "", MB_YESNOCANCEL | MB_ICONERROR) != IDYES) return false;
  }
  CollectCarriedSettings(settings_, contents_);
  if (collectOnly) return true;

  // WriteOutput builds this same path again to find the package, so the two expressions must stay
  // alike.
  const std::string packagePath = CollapseBackslashes(temporaryFolder_ + "\\" + sys::ProgramName() + ".exe", true);
  const std::string program = programFile_.empty() ? sys::ProgramPath() : programFile_;
  if (!WritePackageFile(contents_, program, packagePath, hwnd_)) return false;
  if (baseName.empty()) return true;
  return WriteOutput(baseName);
}

// Expects the package already written in the temporary folder and moves it to its final name.
// MoveFileA does not replace an existing file, hence the delete before it. A ZIP that cannot be
// written is reported but still counts as success, because the loose files remain.
bool PackageDialog::WriteOutput(const std::string& baseName) {
  const OutputPaths out = OutputPathsFor(temporaryFolder_, baseName);
  MakeFolders(out.folder, false);
  ::DeleteFileA(out.sfx.c_str());
  const std::string packagePath = CollapseBackslashes(temporaryFolder_ + "\\" + sys::ProgramName() + ".exe", true);
  if (!::MoveFileA(packagePath.c_str(), out.sfx.c_str())) {
    TellWriteFailed(hwnd_, out.sfx, "3");
    return false;
  }
  WriteInfoPage(out.info, CurrentInfoTexts());

  const SYSTEMTIME date = OutputDate();
  // Only with the close marker present does the archive receive the date for its entries; the
  // files themselves get it either way.
  const bool dated = CloseMarkerExists();
  SetOutputTime(out.info, date);
  SetOutputTime(out.sfx, date);
  const std::string members[] = {out.info, out.sfx};
  // Like cut and paste into a compressed folder: the loose copies leave once the archive holds
  // them, and stay when it cannot be written.
  if (WriteZip(out.zip, members, static_cast<int>(std::size(members)), dated ? &date : nullptr)) {
    ::DeleteFileA(out.info.c_str());
    ::DeleteFileA(out.sfx.c_str());
    SetOutputTime(out.zip, date);
  } else {
    TellWriteFailed(hwnd_, out.zip, "3");
  }
  if (openFolder_) ::ShellExecuteA(hwnd_, "explore", out.folder.c_str(), nullptr, nullptr, SW_RESTORE);
  return true;
}

// Reads the controls directly, so it has to run while the dialog window still exists.
InfoTexts PackageDialog::CurrentInfoTexts() const {
  InfoTexts t;
  t.customised = ItemText(IDT_PACKAGE_CUSTOMISED);
  t.makerSite = sys::LoadMakerAddresses(settings_).site;
  t.programName = sys::ProgramName();
  t.name = EditText(IDE_PACKAGE_NAME);
  t.homepage = EditText(IDE_PACKAGE_HOMEPAGE);
  t.theme = EditText(IDE_PACKAGE_THEME);
  t.message = EditText(IDE_PACKAGE_MESSAGE);
  return t;
}

// EM_SETLIMITTEXT limits typing but not text set by the program, so a long stored value is cut
// here too.
std::string PackageDialog::EditText(int id) const {
  std::string text = ItemText(id);
  if (text.size() > static_cast<std::size_t>(kEditLimit)) text.resize(kEditLimit);
  return text;
}

void PackageDialog::ShowPreview(int step) {
  const int count = static_cast<int>(contents_.files.size());
  // The index wraps at both ends: with 5 files, -1 from index 0 gives 4, and +1 from 4 gives 0. A
  // step of 0 redraws the current picture. With an empty table the index can become -1, so the
  // return below must stay ahead of its use.
  previewIndex_ += step;
  if (previewIndex_ < 0) previewIndex_ = count - 1;
  if (previewIndex_ >= count) previewIndex_ = 0;
  if (count == 0 || !preview_.Hwnd()) return;
  auto entry = contents_.files.begin();
  std::advance(entry, previewIndex_);
  const RECT r = GroupRect(IDG_PACKAGE_PICTURES);
  ::ShowWindow(preview_.Hwnd(), SW_HIDE);
  // On the welcome side the picture is first extracted from the package, as LoadPicture reads it
  // by path.
  if (welcome_) ExtractForPreview(entry->second);
  preview_.LoadPicture(entry->second, 1.0, r.right - r.left, r.bottom - r.top);
  preview_.Render(imaging::FitMode::Contain, nullptr);
  ::ShowWindow(preview_.Hwnd(), SW_SHOWNA);
  ::RedrawWindow(preview_.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool PackageDialog::ReadPackage(ReadMode mode, const std::string& wanted, const std::string& targetFolder,
                                std::vector<std::uint8_t>* memory) {
  // The qualified name is needed: inside the class, plain ReadPackage finds this method and not
  // the free function. A source that cannot be opened gives false without a message.
  const PackageReadResult read = package::ReadPackage(PackageSource{packagePath_}, mode, wanted, targetFolder, memory);
  if (read.opened && !read.payload) ::MessageBoxA(hwnd_, kNoPayloadText, "", MB_OK);
  return read.delivered;
}

void PackageDialog::StoreTexts() {
  sys::SettingsStore& store = settings_;
  store.Put(kSenderNameSetting, EditText(IDE_PACKAGE_NAME));
  store.Put(kSenderHomepageSetting, EditText(IDE_PACKAGE_HOMEPAGE));
  store.Put(kSenderThemeSetting, EditText(IDE_PACKAGE_THEME));
  store.Put(kSenderMessageSetting, ToStoredLine(EditText(IDE_PACKAGE_MESSAGE)));
}

void PackageDialog::OnNext() {
  if (welcome_) {
    HandOverToInstaller();
    return;
  }
  // Stored before collecting, because CollectPackage reads from the settings and not from the edit
  // fields.
  StoreTexts();
  CollectPackage(EditText(IDE_PACKAGE_THEME), false);
  preview_.Destroy();
  StoreTexts();
  Finish(IDOK);
}

void PackageDialog::OnCancel() {
  preview_.Destroy();
  // Cancelling keeps what the sender typed; the welcome side leaves the stored sender texts alone.
  if (!welcome_) StoreTexts();
  if (CloseMarkerExists()) ::PostQuitMessage(-34);
  Finish(IDCANCEL);
}

}  // namespace package
