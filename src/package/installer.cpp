#include "package/installer.h"

#include "framework/win32.h"

#include <commctrl.h>
#include <objidl.h>
#include <shlobj.h>
#include <uxtheme.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "framework/common_dialogs.h"
#include "framework/dialog.h"
#include "framework/dpi_icons.h"
#include "framework/dpi.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "framework/worker_thread.h"
#include "package/core/apply_settings.h"
#include "package/core/start_switches.h"
#include "package/core/uninstall_list.h"
#include "package/package_files.h"
#include "package/shell_folders.h"
#include "res/app_ids.h"
#include "res/installer_ids.h"
#include "system/process_state.h"
#include "system/program_name.h"
#include "system/registry_values.h"
#include "system/url_scheme.h"

namespace package {

namespace {

constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr int kTextLimit = 1024;

PackageInstallation* g_packageInstallation = nullptr;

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

// The uninstall list: every line ends with "\r\n"; when the file could not be created its lines
// are dropped.
class UninstallListWriter {
 public:
  explicit UninstallListWriter(const std::string& path)
      : file_(::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr)) {}
  void Line(const std::string& text) {
    if (!file_) return;
    const std::string line = text + "\r\n";
    DWORD written = 0;
    ::WriteFile(file_.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  void Close() { file_.Reset(); }

 private:
  fw::Handle file_;
};

struct ScopeFolders {
  std::string desktop, startMenu, programs, appData;
};

ScopeFolders FoldersOf(bool currentUserOnly) {
  ScopeFolders f;
  f.desktop = SpecialFolder(currentUserOnly ? CSIDL_DESKTOPDIRECTORY : CSIDL_COMMON_DESKTOPDIRECTORY);
  f.startMenu = SpecialFolder(currentUserOnly ? CSIDL_STARTMENU : CSIDL_COMMON_STARTMENU);
  f.programs = SpecialFolder(currentUserOnly ? CSIDL_PROGRAMS : CSIDL_COMMON_PROGRAMS);
  f.appData = SpecialFolder(CSIDL_APPDATA);
  return f;
}

// Writes a shell link; any failing step ends it silently. `prepared` is called once the link
// holds its target, before it is saved.
void WriteShortcut(const std::string& target, const std::string& link, const std::string& workingFolder,
                   const std::string& arguments, int iconIndex, const std::function<void()>& prepared) {
  IShellLinkA* shell = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shell))))
    return;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shell->SetPath(target.c_str())) && SUCCEEDED(shell->SetWorkingDirectory(workingFolder.c_str())) &&
      SUCCEEDED(shell->SetArguments(arguments.c_str())) &&
      SUCCEEDED(shell->SetIconLocation(target.c_str(), iconIndex)) &&
      SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    if (prepared) prepared();
    wchar_t wide[MAX_PATH * 2] = {};
    if (::MultiByteToWideChar(CP_ACP, 0, link.c_str(), -1, wide, MAX_PATH * 2) > 0) file->Save(wide, TRUE);
    file->Release();
  }
  shell->Release();
}

// The install's shortcuts, each saved on a thread of its own while the package is extracted:
// under Wine every IPersistFile::Save starts a helper process and takes 10 to 15 ms, one after
// the other 75 ms for six links, side by side about 40. A link takes its target's size and
// times when it is given the target, so the program file must not be rewritten before Prepared().
class ShortcutSaver {
 public:
  ShortcutSaver() = default;
  ShortcutSaver(const ShortcutSaver&) = delete;
  ShortcutSaver& operator=(const ShortcutSaver&) = delete;
  ~ShortcutSaver() { Finish(); }

  void Add(const std::string& target, const std::string& link, const std::string& workingFolder,
           const std::string& arguments, int iconIndex) {
    auto job = std::make_unique<Job>();
    job->prepared.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
    HANDLE prepared = job->prepared.Get();
    const bool started = prepared && job->thread.Start([=](fw::WorkerThread&) {
      const bool com = SUCCEEDED(::CoInitialize(nullptr));
      WriteShortcut(target, link, workingFolder, arguments, iconIndex, [prepared] { ::SetEvent(prepared); });
      ::SetEvent(prepared);  // also when a step failed
      if (com) ::CoUninitialize();
    });
    if (!started) {
      WriteShortcut(target, link, workingFolder, arguments, iconIndex, nullptr);
      return;
    }
    jobs_.push_back(std::move(job));
  }
  // Every link has its target. Only sent messages are answered meanwhile: dispatching the
  // dialog's queued paints here cost 30 ms.
  void Prepared() {
    for (const auto& job : jobs_) fw::WaitAnsweringSent(job->prepared.Get(), INFINITE);
  }
  // Every link is saved.
  void Finish() {
    for (const auto& job : jobs_) job->thread.AwaitAnsweringSent(INFINITE);
    jobs_.clear();
  }

 private:
  struct Job {
    fw::Handle prepared;
    fw::WorkerThread thread;
  };
  std::vector<std::unique_ptr<Job>> jobs_;
};

class InstallDialog : public fw::Dialog {
 public:
  InstallDialog() {
    OnMessage(WM_INITDIALOG, [this](fw::Msg&) { return Init(); });
    OnCommand(IDX_INSTALL_ALL_USERS, BN_CLICKED, [this](fw::Msg&) { return FillGroups(), 0; });
    OnCommand(IDX_INSTALL_ONLY_ME, BN_CLICKED, [this](fw::Msg&) { return FillGroups(), 0; });
    OnCommand(IDB_INSTALL_CHANGE, BN_CLICKED, [this](fw::Msg&) { return ChangeTarget(), 0; });
    OnCommand(IDOK, [this](fw::Msg&) {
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
    face.lfHeight = face.lfHeight * 12 / 10;
    face.lfItalic = TRUE;
    labelFont_.Reset(::CreateFontIndirectA(&face));
    ::SendMessageA(Item(IDT_INSTALL_LABEL), WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.Get()), TRUE);
    EnableTabTexture(Hwnd());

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
    if (key.Open(HKEY_LOCAL_MACHINE, kCurrentVersionKey, KEY_ALL_ACCESS) == ERROR_SUCCESS) {
      char buffer[kTextLimit] = {};
      DWORD bytes = sizeof(buffer) - 1;
      if (::RegQueryValueExA(key.Get(), "ProgramFilesDir", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                             &bytes) == ERROR_SUCCESS)
        programFiles = buffer;
    } else {
      const int answer = ::MessageBoxA(Hwnd(),
                                       "Sie haben keine Administrative Rechte \n"
                                       "Wollen Sie die Installation trotzdem Durchführen ?\n",
                                       "! W A R N U N G !", MB_YESNOCANCEL);
      if (answer != IDYES) ::PostQuitMessage(-11);
    }
    Check(IDX_INSTALL_ALL_USERS, true);
    Check(IDX_INSTALL_ONLY_ME, false);
    SetItemText(IDE_INSTALL_GROUP, name_);
    SetItemText(IDE_INSTALL_TARGET, programFiles + "\\" + name_);
    FillGroups();
    return TRUE;
  }

  void FillGroups() {
    HWND list = Item(IDL_INSTALL_GROUPS);
    ListView_DeleteAllItems(list);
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
        if (entry == "." || entry == ".." || found.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY) continue;
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.iItem = row++;
        item.pszText = const_cast<char*>(entry.c_str());
        ::SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
      } while (::FindNextFileA(search, &found));
      ::FindClose(search);
    }
    ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE);
  }

  void ChangeTarget() {
    std::string folder = ParentFolder(ItemText(IDE_INSTALL_TARGET));
    if (!fw::BrowseFolderDialog(Hwnd(), "Verzeichnisauswahl / Select a directory:", folder)) return;
    SetItemText(IDE_INSTALL_TARGET, NormaliseInstallPath(folder + "\\" + name_));
  }

  bool RunInstall() {
    const bool currentUserOnly = !Checked(IDX_INSTALL_ALL_USERS);
    const ScopeFolders folders = FoldersOf(currentUserOnly);
    const std::string& F = target_;
    const std::string& P = name_;
    if (::GetFileAttributesA(F.c_str()) != INVALID_FILE_ATTRIBUTES) {
      char question[kTextLimit + 160];
      std::snprintf(question, sizeof(question),
                    "Das Verzeichnis \"%s\" ist bereits vorhanden\r\nSoll dieses und die darin enthaltenen Daten "
                    "überschrieben werden ?",
                    F.c_str());
      if (::MessageBoxA(Hwnd(), question, "", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
    }
    MakeFolders(F, false);
    if (!::SetCurrentDirectoryA(F.c_str())) ::MessageBoxA(nullptr, F.c_str(), "Error", MB_OK);

    const std::string E = F + "\\" + P + ".exe";
    const std::string uninstallCommand = E + " -uninstall";
    for (;;) {
      ::SetFileAttributesA(E.c_str(), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE);
      if (::CopyFileA(sys::ProgramPath().c_str(), E.c_str(), FALSE)) break;
      const std::string text = "Fehler, beim Schreiben der Zieldatei.\nWrite failed Target file.\n" + E;
      if (::MessageBoxA(Hwnd(), text.c_str(), nullptr, MB_YESNOCANCEL) != IDYES) return false;
    }
    ::SetFileAttributesA(E.c_str(), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_ARCHIVE);

    const std::string U = F + "\\" + P + "_Uninstall.ini";
    ::DeleteFileA(U.c_str());
    UninstallListWriter list(U);
    list.Line(E);
    list.Line(U);

    const std::string entry = kUninstallKey + P;
    sys::RegWriteValue(HKEY_LOCAL_MACHINE, entry, "DisplayName", P.c_str(), static_cast<DWORD>(P.size() + 1), REG_SZ);
    sys::RegWriteValue(HKEY_LOCAL_MACHINE, entry, "UninstallString", uninstallCommand.c_str(),
                       static_cast<DWORD>(uninstallCommand.size() + 1), REG_SZ);

    ShortcutSaver links;
    auto shortcut = [&](const std::string& link, const char* arguments, int icon) {
      links.Add(E, link, F, arguments, icon);
      list.Line(link);
    };
    if (Checked(IDX_INSTALL_DESKTOP)) shortcut(folders.desktop + "\\" + P + ".lnk", "", 0);
    if (Checked(IDX_INSTALL_START_MENU)) shortcut(folders.startMenu + "\\" + P + ".lnk", "", 0);
    if (Checked(IDX_INSTALL_QUICK_LAUNCH))
      shortcut(folders.appData + "\\Microsoft\\Internet Explorer\\Quick Launch\\" + P + ".lnk", "", 0);

    const std::string R = folders.programs + "\\" + group_;
    ::CreateDirectoryA(R.c_str(), nullptr);
    list.Line("*" + R);
    shortcut(R + "\\Uninstall " + P + ".lnk", "-uninstall", 1);
    shortcut(F + "\\Uninstall " + P + ".lnk", "-uninstall", 1);
    shortcut(R + "\\" + P + ".lnk", "", 0);

    sys::SetInstalledProgramPath(E);
    sys::RegisterUrlScheme();
    if (PackageInstallation* installation = CurrentPackageInstallation()) {
      links.Prepared();  // the package brings the program file again
      installation->ApplyPackage(F, Checked(IDX_INSTALL_SCREENSAVER));
    }
    links.Finish();
    if (Checked(IDX_INSTALL_START)) ::ShellExecuteA(Hwnd(), "open", E.c_str(), nullptr, F.c_str(), SW_SHOW);

    char system[MAX_PATH] = {};
    ::GetSystemDirectoryA(system, MAX_PATH);
    list.Line(std::string(system) + "\\" + P + ".scr");
    list.Line("**" + F + "\\Temp");
    ::CreateDirectoryA((F + "\\Temp").c_str(), nullptr);
    list.Line("**" + F + "\\Angepasst");
    list.Line(F + "\\Angepasst.ini");
    list.Line(F + "\\Angepasste.ini");
    list.Line("*" + F);
    list.Close();
    return true;
  }

  std::string name_;
  std::string target_;
  std::string group_;
  fw::IconHandle icon_;
  fw::IconHandle smallIcon_;
  fw::Font labelFont_;
};

}  // namespace

void SetPackageInstallation(PackageInstallation* installation) { g_packageInstallation = installation; }
PackageInstallation* CurrentPackageInstallation() { return g_packageInstallation; }

void RunInstallDialog() {
  InstallDialog dialog;
  dialog.DoModal(IDD_INSTALL, nullptr);
}

bool InstallDispatch(const std::string& commandLine) {
  if (!WantsInstallDialog(commandLine, sys::ProgramPath())) return false;
  RunInstallDialog();
  return true;
}

void CreateShortcut(const std::string& target, const std::string& link, const std::string& workingFolder,
                    const std::string& arguments, int iconIndex) {
  WriteShortcut(target, link, workingFolder, arguments, iconIndex, nullptr);
}

}  // namespace package
