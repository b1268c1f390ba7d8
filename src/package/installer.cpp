/*
 * Shows the quick install dialog and starts the installation from it. Init fills in defaults, the
 * user changes them, and OK copies the edit fields into members before RunInstall turns the
 * choices and the shell folders into a plan. ExecuteInstall carries the plan out and calls back
 * into the same dialog whenever it needs an answer. InstallDispatch decides from the command line
 * whether any of this happens.
 */
#include "package/installer.h"

#include "framework/win32.h"

#include <commctrl.h>
#include <shlobj.h>
#include <uxtheme.h>

#include <cstdio>

#include "framework/common_dialogs.h"
#include "framework/dialog.h"
#include "framework/dpi_icons.h"
#include "framework/dpi.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "package/core/apply_settings.h"
#include "package/core/install_plan.h"
#include "package/core/start_switches.h"
#include "package/package_files.h"
#include "package/shell_folders.h"
#include "res/app_ids.h"
#include "res/installer_ids.h"
#include "system/process_state.h"
#include "system/program_name.h"

namespace package {

namespace {

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
// Counts the terminating zero, so 1023 characters of an edit field are kept.
constexpr int kTextLimit = 1024;

// "D:\Tools\Name" gives "D:\Tools"; a path without a backslash comes back unchanged.
std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(0, slash);
}

// UxTheme is looked up at run time: systems without visual styles go on without it.
void EnableTabTexture(HWND dialog) {
  HMODULE theme = ::LoadLibraryA("UxTheme.dll");
  if (!theme) return;
  using Enable = HRESULT(WINAPI*)(HWND, DWORD);
  if (auto enable = reinterpret_cast<Enable>(reinterpret_cast<void*>(::GetProcAddress(theme, "EnableThemeDialogTexture"))))
    enable(dialog, ETDT_ENABLETAB);
  ::FreeLibrary(theme);
}

// Desktop, start menu and programs follow the user's choice; the application data folder is the
// current user's in both cases.
ScopeFolders FoldersOf(bool currentUserOnly) {
  ScopeFolders f;
  f.desktop = SpecialFolder(currentUserOnly ? CSIDL_DESKTOPDIRECTORY : CSIDL_COMMON_DESKTOPDIRECTORY);
  f.startMenu = SpecialFolder(currentUserOnly ? CSIDL_STARTMENU : CSIDL_COMMON_STARTMENU);
  f.programs = SpecialFolder(currentUserOnly ? CSIDL_PROGRAMS : CSIDL_COMMON_PROGRAMS);
  f.appData = SpecialFolder(CSIDL_APPDATA);
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, MAX_PATH);
  f.system = system;
  return f;
}

// Answers the executor's questions itself; the private base means only the class's own code can
// pass it on as InstallQuestions. The package is not owned, must outlive the dialog, and is null
// for a plain install.
class InstallDialog : public fw::Dialog, private InstallQuestions {
 public:
  explicit InstallDialog(PackageInstallation* package) : package_(package) {
    OnMessage(WM_INITDIALOG, [this](fw::Msg&) { return Init(); });
    OnCommand(IDX_INSTALL_ALL_USERS, BN_CLICKED, [this](fw::Msg&) { return FillGroups(), 0; });
    OnCommand(IDX_INSTALL_ONLY_ME, BN_CLICKED, [this](fw::Msg&) { return FillGroups(), 0; });
    OnCommand(IDB_INSTALL_CHANGE, BN_CLICKED, [this](fw::Msg&) { return ChangeTarget(), 0; });
    OnCommand(IDOK, [this](fw::Msg&) {
      // Must come before RunInstall: Choices takes folder and group from these members, not from
      // the controls.
      target_ = ItemText(IDE_INSTALL_TARGET).substr(0, kTextLimit - 1);
      group_ = ItemText(IDE_INSTALL_GROUP).substr(0, kTextLimit - 1);
      RunInstall();
      ::EndDialog(Hwnd(), IDOK);
      return 0;
    });
  }

 private:
  bool Checked(int id) const { return ::IsDlgButtonChecked(Hwnd(), id) == BST_CHECKED; }
  void Check(int id, bool on) const { ::CheckDlgButton(Hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED); }

  LRESULT Init() {
    name_ = sys::ProgramName();
    SetText("Quick Install " + name_);
    fw::SetWindowIcons(Hwnd(), IDI_PROGRAM, icon_, smallIcon_);
    for (int id : {IDX_INSTALL_START, IDX_INSTALL_SCREENSAVER, IDX_INSTALL_DESKTOP, IDX_INSTALL_TASKBAR,
                   IDX_INSTALL_START_MENU, IDX_INSTALL_QUICK_LAUNCH})
      Check(id, true);
    ::EnableWindow(Item(IDX_INSTALL_INFO), FALSE);
    LOGFONTA face = {};
    ::GetObjectA(reinterpret_cast<HFONT>(Send(WM_GETFONT)), sizeof(face), &face);
    // Heights are usually negative here, and the factor 1.2 keeps the sign: -11 becomes -13. The
    // font is held in a member because WM_SETFONT does not hand it over to the control, which goes
    // on drawing with it.
    face.lfHeight = face.lfHeight * 12 / 10;
    face.lfItalic = TRUE;
    labelFont_.Reset(::CreateFontIndirectA(&face));
    ::SendMessageA(Item(IDT_INSTALL_LABEL), WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.Get()), TRUE);
    EnableTabTexture(Hwnd());

    // Without a user name both choices are disabled, and the installation stays on "all users",
    // which is checked further down.
    char user[kTextLimit] = {};
    DWORD size = sizeof(user);
    if (::GetUserNameA(user, &size)) {
      char text[kTextLimit + 32];
      std::snprintf(text, sizeof(text), "nur für &mich (%s)", user);
      SetItemText(IDX_INSTALL_ONLY_ME, text);
    } else {
      ::EnableWindow(Item(IDX_INSTALL_ALL_USERS), FALSE);
      ::EnableWindow(Item(IDX_INSTALL_ONLY_ME), FALSE);
    }

    std::string programFiles = "C:\\";
    fw::RegKey key;
    // Reading the value would need far less than KEY_ALL_ACCESS. Asking for full access makes the
    // open double as the test for administrative rights, and its failure leads to the warning
    // below.
    if (key.Open(HKEY_LOCAL_MACHINE, kCurrentVersionKey, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
      char buffer[kTextLimit] = {};
      // One byte is held back so that the zeroed buffer stays terminated even if the registry
      // value has no zero of its own.
      DWORD bytes = sizeof(buffer) - 1;
      if (::RegQueryValueExA(key.Get(), "ProgramFilesDir", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                             &bytes) == ERROR_SUCCESS)
        programFiles = buffer;
    } else {
      const int answer = ::MessageBoxA(Hwnd(),
                                       "Sie haben keine Administrative Rechte \n"
                                       "Wollen Sie die Installation trotzdem Durchführen ?\n",
                                       "! W A R N U N G !", MB_YESNOCANCEL);
      // The message is only queued: Init still runs to its end and fills the fields before the
      // dialog's loop sees it.
      if (answer != IDYES) ::PostQuitMessage(-11);
    }
    // Setting a check from code sends no BN_CLICKED, so the group list has to be filled
    // explicitly, and only after these two lines, as FillGroups reads the choice.
    Check(IDX_INSTALL_ALL_USERS, true);
    Check(IDX_INSTALL_ONLY_ME, false);
    SetItemText(IDE_INSTALL_GROUP, name_);
    SetItemText(IDE_INSTALL_TARGET, programFiles + "\\" + name_);
    FillGroups();
    return TRUE;
  }

  // Rebuilds the list of existing program groups from scratch, at the start and whenever the user
  // switches between the two scopes.
  void FillGroups() {
    HWND list = Item(IDL_INSTALL_GROUPS);
    ListView_DeleteAllItems(list);
    // Deletes the first column until none is left; otherwise each refill would add another one.
    while (ListView_DeleteColumn(list, 0)) {
    }
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    column.cx = fw::ScaleForDpi(200, fw::WindowDpi(list));
    ::SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    const std::string programs = FoldersOf(!Checked(IDX_INSTALL_ALL_USERS)).programs;
    WIN32_FIND_DATAA found;
    HANDLE search = ::FindFirstFileA((programs + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      int row = 0;
      do {
        const std::string entry = found.cFileName;
        // The comparison is exact, so a folder with a further attribute is left out, such as a
        // hidden one with 0x12. In this loop `continue` still goes through FindNextFileA.
        if (entry == "." || entry == ".." || found.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY) continue;
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row++;
        // The list view copies the text during the call, so the string may end with this round.
        item.pszText = const_cast<char*>(entry.c_str());
        ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
      } while (::FindNextFileA(search, &found));
      ::FindClose(search);
    }
    // Comes after the rows, because the width is measured from their texts.
    ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE);
  }

  // `folder` goes in as the parent of the current target and holds the selection afterwards. The
  // program name is appended to it, so choosing "D:\Apps" installs into a folder of its own below
  // that.
  void ChangeTarget() {
    std::string folder = ParentFolder(ItemText(IDE_INSTALL_TARGET));
    switch (fw::BrowseFolderDialog(Hwnd(), "Verzeichnisauswahl / Select a directory:", folder)) {
      case fw::BrowseResult::Cancelled:
        return;
      case fw::BrowseResult::NoFileSystemPath:
        ::MessageBoxA(Hwnd(), "Failed to get directory", nullptr, MB_ICONERROR);
        return;
      case fw::BrowseResult::Chosen:
        SetItemText(IDE_INSTALL_TARGET, NormaliseInstallPath(folder + "\\" + name_));
        return;
    }
  }

  InstallChoices Choices() const {
    InstallChoices c;
    c.targetFolder = target_;
    c.groupName = group_;
    c.programName = name_;
    c.desktopLink = Checked(IDX_INSTALL_DESKTOP);
    c.startMenuLink = Checked(IDX_INSTALL_START_MENU);
    c.quickLaunchLink = Checked(IDX_INSTALL_QUICK_LAUNCH);
    c.startProgram = Checked(IDX_INSTALL_START);
    if (package_) c.leftovers = package_->Leftovers();
    return c;
  }

  // Reads check boxes, so it has to run while the dialog still exists, before EndDialog. The
  // result is false when the user declined a question on the way.
  bool RunInstall() {
    const InstallPlan plan = PlanInstall(Choices(), FoldersOf(!Checked(IDX_INSTALL_ALL_USERS)));
    InstallRun run;
    run.runningProgram = sys::ProgramPath();
    run.activateScreensaver = Checked(IDX_INSTALL_SCREENSAVER);
    run.package = package_;
    return ExecuteInstall(plan, run, *this);
  }

  // The executor's questions.
  bool OverwriteFolder(const std::string& folder) override {
    char question[kTextLimit + 160];
    std::snprintf(question, sizeof(question),
                  "Das Verzeichnis \"%s\" ist bereits vorhanden\r\nSoll dieses und die darin enthaltenen Daten "
                  "überschrieben werden ?",
                  folder.c_str());
    return ::MessageBoxA(Hwnd(), question, "", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
  }
  // Only Yes tries again; No and Cancel both make ExecuteInstall give up.
  bool RetryProgramCopy(const std::string& programFile) override {
    const std::string text = "Fehler, beim Schreiben der Zieldatei.\nWrite failed Target file.\n" + programFile;
    return ::MessageBoxA(Hwnd(), text.c_str(), nullptr, MB_YESNOCANCEL) == IDYES;
  }
  void FolderNotMade(const std::string& folder) override { ::MessageBoxA(nullptr, folder.c_str(), "Error", MB_OK); }
  // An unreadable package is reported by its path alone; the list of unwritten files matters only
  // when it could be read.
  void PackageIncomplete(const PackageApplyReport& report) override {
    std::string text;
    if (!report.read) {
      text = "Die Installationsdatei kann nicht gelesen werden:\n" + report.packagePath +
             "\n\nDie Bilder und Einstellungen des Pakets fehlen.";
    } else {
      text = "Folgende Dateien des Pakets konnten nicht geschrieben werden:\n\n";
      for (const std::string& name : report.unwritten) text += name + "\n";
      text += "\nIhre Einstellungen wurden ohne sie übernommen.";
    }
    ::MessageBoxA(Hwnd(), text.c_str(), "", MB_OK | MB_ICONERROR);
  }

  PackageInstallation* package_;
  std::string name_;
  std::string target_;
  std::string group_;
  fw::IconHandle icon_;
  fw::IconHandle smallIcon_;
  fw::Font labelFont_;
};

}  // namespace

void RunInstallDialog(PackageInstallation* package) {
  InstallDialog dialog(package);
  dialog.DoModal(IDD_INSTALL, nullptr);
}

// True means the dialog was shown, even if the user cancelled it, so the caller learns that this
// start has been dealt with. It is always the plain install, without a package.
bool InstallDispatch(const std::string& commandLine) {
  if (!WantsInstallDialog(commandLine, sys::ProgramPath())) return false;
  RunInstallDialog();
  return true;
}

}  // namespace package
