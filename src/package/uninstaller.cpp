/*
 * Uninstalling takes two processes, because a running program cannot delete its own file. The
 * first copies itself to the temporary folder and starts that copy with the path of the list. The
 * copy shows the dialog, and on OK it reads the list, deletes files before folders, then cleans
 * the registry and starts a batch file that deletes the copy. In the copy the program's own path
 * points to the temporary folder, so the install folder is taken from the list's path instead.
 */
#include "package/uninstaller.h"

#include <cstdio>
#include <vector>

#include "framework/dialog.h"
#include "framework/dpi_icons.h"
#include "framework/handles.h"
#include "framework/module.h"
#include "package/core/delete_tree.h"
#include "package/core/make_folders.h"
#include "package/core/start_switches.h"
#include "package/core/uninstall_list.h"
#include "package/shell_folders.h"
#include "res/app_ids.h"
#include "screensaver/screensaver_install.h"
#include "res/installer_ids.h"
#include "system/process_state.h"
#include "system/program_name.h"
#include "system/settings_store.h"
#include "system/url_scheme.h"

namespace package {

namespace {

constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Set in RunUninstall once the listed files and folders have been dealt with; it stays false after
// Cancel or when the list cannot be opened.
bool g_uninstalled = false;

// Cuts at the last backslash and drops it: "C:\A\b.exe" gives "C:\A", a path without one gives "".
// Also used on registry paths to get the parent key.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// GetTempPathA ends its result with a backslash, so a file name can be appended directly.
std::string TempPath() {
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  return temp;
}

// A read-only file is made writable; false when its attributes cannot be read or changed.
bool PrepareForDeletion(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_READONLY)) return true;
  // FILE_ATTRIBUTE_NORMAL replaces the whole set, so a hidden or system flag goes along with the
  // read-only one.
  return ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL) != FALSE;
}

// The uninstaller's file system for the tree walk.
class Win32Tree : public TreeOps {
 public:
  bool Inspect(const std::string& path, TreeEntry& entry) override {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    // A junction or folder link has both flags set, which lets the walk tell it from a real
    // folder.
    entry = {path, (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0, (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0};
    return true;
  }
  std::vector<TreeEntry> List(const std::string& folder) override {
    std::vector<TreeEntry> entries;
    WIN32_FIND_DATAA found;
    // `folder` must already end with a backslash: "C:\A\" gives "C:\A\*.*". The pattern also
    // matches names without a dot.
    HANDLE search = ::FindFirstFileA((folder + "*.*").c_str(), &found);
    // A folder that cannot be read looks like an empty one to the caller.
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                         (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
    } while (::FindNextFileA(search, &found));
    ::FindClose(search);
    return entries;
  }
  // The qualified name is needed: without it the method would find itself and recurse without end.
  bool PrepareForDeletion(const std::string& file) override { return package::PrepareForDeletion(file); }
  void DeleteFile(const std::string& file) override { ::DeleteFileA(file.c_str()); }
  void RemoveFolder(const std::string& folder) override { ::RemoveDirectoryA(folder.c_str()); }
};

std::string WindowsVersionText() {
  OSVERSIONINFOA info = {};
  // GetVersionExA fails unless the size is set beforehand.
  info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ::GetVersionExA(&info);
#pragma GCC diagnostic pop
  char text[64];
  std::snprintf(text, sizeof(text), "Windows %lu.%lu", info.dwMajorVersion, info.dwMinorVersion);
  const char* platform = " Unbekannt ";
  if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) platform = " Win32 NT ";
  else if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) platform = " Win32 WINDOWS";
  else if (info.dwPlatformId == VER_PLATFORM_WIN32s) platform = " Win32s";
  return std::string(text) + platform;
}

// Deletes `key` below `root` with all its subkeys; a failure inside stops at that level.
void DeleteKeyTree(HKEY root, const std::string& key) {
  {
    // The inner scope closes this handle before the key itself is deleted below.
    fw::RegKey k;
    if (k.Open(root, key.c_str(), KEY_ALL_ACCESS) != ERROR_SUCCESS) return;
    // Key names have at most 255 characters, plus the terminator.
    char name[256];
    for (;;) {
      // Reset on each pass, because the call overwrites it with the length of the name it found.
      DWORD length = sizeof(name);
      // The index stays 0: each pass deletes the first subkey and the next one moves up. Counting
      // upwards would skip subkeys.
      if (::RegEnumKeyExA(k.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      const std::string sub = key + "\\" + name;
      DeleteKeyTree(root, sub);
      fw::RegKey check;
      // Without this return, index 0 would deliver the same undeletable subkey for ever.
      if (check.Open(root, sub.c_str(), KEY_READ) == ERROR_SUCCESS) return;  // could not go
    }
  }
  ::RegDeleteKeyA(root, key.c_str());
}

class UninstallDialog : public fw::Dialog {
 public:
  explicit UninstallDialog(std::string listPath) : listPath_(std::move(listPath)) {
    OnMessage(WM_INITDIALOG, [this](fw::Msg&) { return Init(); });
    // OK has two jobs: the first press uninstalls, and after a run that skipped entries the next
    // one only closes the dialog.
    OnCommand(IDOK, [this](fw::Msg&) {
      if (finished_) {
        ::EndDialog(Hwnd(), IDOK);
      } else {
        RunUninstall();
      }
      return 0;
    });
  }

 private:
  LRESULT Init() {
    const std::string name = sys::ProgramName();
    SetText("Uninstall " + name);
    SetItemText(IDT_UNINSTALL_QUESTION,
                "Wollen Sie wirklich " + name + " deinstallieren ?\n" + WindowsVersionText());
    SetItemText(IDE_UNINSTALL_FOLDER, FolderOf(sys::ProgramPath()));
    fw::SetWindowIcons(Hwnd(), IDI_FLAKE_LIGHT, icon_, smallIcon_);
    return TRUE;
  }

  // The order matters: the list is read whole before anything is deleted, and the registrations
  // come after the files, since some checks look at what is left.
  void RunUninstall() {
    fw::Handle file(::CreateFileA(listPath_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      ::MessageBoxA(nullptr, ("Fehler beim Öffnen der Datei:\n\"" + listPath_ + "\"").c_str(), "", MB_OK);
      return;
    }
    std::string data;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) data.append(buffer, got);
    // Closed before the deletions: the handle does not share delete access, so an open list could
    // not be deleted if the plan names it.
    file.Reset();

    // The scope is the folder that holds the list, not the folder of the running copy.
    const UninstallPlan plan =
        PlanUninstall(data, ScopeOfInstallation(FolderOf(listPath_), sys::ProgramName()), &LongCanonicalPath);
    // Files go first, because RemoveDirectoryA below removes only empty folders.
    for (const UninstallEntry& entry : plan.files) ::DeleteFileA(entry.path.c_str());
    for (const UninstallEntry& entry : plan.folders) {
      // Only entries marked DeleteTree lose their contents too; other folders stay if something is
      // still in them.
      if (entry.action == UninstallAction::DeleteTree) {
        DeleteTree(entry.path);
      } else {
        ::RemoveDirectoryA(entry.path.c_str());
      }
    }
    {
      fw::RegKey uninstall;
      if (uninstall.Open(HKEY_LOCAL_MACHINE, kUninstallKey, KEY_ALL_ACCESS) == ERROR_SUCCESS)
        ::RegDeleteKeyA(uninstall.Get(), sys::ProgramName().c_str());
    }
    g_uninstalled = true;
    // Must come before RemoveRegistrations, which deletes the parent key only when no subkey is
    // left in it.
    DeleteKeyTree(HKEY_CURRENT_USER, sys::RegistryPath());
    RemoveRegistrations();
    // The batch starts while this process still runs and retries until the copy can be deleted.
    WriteSelfDeleteBatch();
    if (plan.skipped == 0) {
      ::EndDialog(Hwnd(), IDOK);
      return;
    }
    // Lines that name something an installation cannot have written stay untouched; say so
    // instead of closing as if everything in the list had gone.
    char note[256];
    std::snprintf(note, sizeof(note),
                  "%s wurde deinstalliert.\n%d Einträge der Deinstallationsliste liegen außerhalb der "
                  "Installation und wurden nicht gelöscht.",
                  sys::ProgramName().c_str(), plan.skipped);
    SetItemText(IDT_UNINSTALL_QUESTION, note);
    SetItemText(IDOK, "Schließen");
    ::ShowWindow(Item(IDCANCEL), SW_HIDE);
    // From now on OK closes the dialog instead of running the uninstall again.
    finished_ = true;
  }

  // What the installation left outside its list: the settings' mirror, the maker's key once it
  // is empty, and the URL scheme and the screensaver entry when they name this installation.
  void RemoveRegistrations() {
    // Passing three nulls flushes Windows' cached copy of the INI file before the file itself is
    // deleted.
    const std::string name = sys::ProgramName();
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, sys::MirrorFileName().c_str());
    char windows[MAX_PATH] = {};
    // Profile functions keep a file named without a path in the Windows folder. When that folder
    // cannot be found, nothing is deleted.
    if (::GetWindowsDirectoryA(windows, MAX_PATH)) ::DeleteFileA((std::string(windows) + "\\" + sys::MirrorFileName()).c_str());
    const std::string maker = FolderOf(sys::RegistryPath());
    {
      fw::RegKey key;
      // Starting at 1 means that counts left unfilled do not pass for an empty key.
      DWORD subkeys = 1, values = 1;
      if (key.Open(HKEY_CURRENT_USER, maker.c_str(), KEY_READ) == ERROR_SUCCESS &&
          ::RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
          subkeys == 0 && values == 0) {
        // Closes the read handle before the key is deleted.
        key.Reset();
        ::RegDeleteKeyA(HKEY_CURRENT_USER, maker.c_str());
      }
    }
    // Built from the list's folder, as the scheme would name the installed program and not the
    // temporary copy.
    sys::UnregisterUrlSchemeOf(FolderOf(listPath_) + "\\" + name + ".exe");
    char system[MAX_PATH] = {};
    if (::GetSystemDirectoryA(system, MAX_PATH)) {
      const std::string scr = screensaver::ScreensaverTarget(system);
      // The entry goes only when the screensaver file is no longer there; a file that is still
      // present keeps its registration.
      if (::GetFileAttributesA(scr.c_str()) == INVALID_FILE_ATTRIBUTES) screensaver::UnregisterScreensaver(scr);
    }
  }

  // Full path of the list; its folder counts as the install folder.
  std::string listPath_;
  // The icons are members because the window goes on using them after Init has returned.
  fw::IconHandle icon_;
  fw::IconHandle smallIcon_;
  bool finished_ = false;
};

}  // namespace

bool Uninstalled() { return g_uninstalled; }

bool UninstallDispatch(const std::string& commandLine) {
  const std::string name = sys::ProgramName();
  // The prefix has 11 characters. Any other command line, including a plain "-uninstall", goes on
  // to the copying below.
  if (commandLine.compare(0, 11, "-uninstall+") == 0) {
    const std::string list = PathAfterPlus(commandLine);
    if (!list.empty()) {
      UninstallDialog dialog(list);
      dialog.DoModal(IDD_UNINSTALL, nullptr);
    }
    return true;
  }
  const std::string copy = CollapseBackslashes(TempPath() + "\\" + name + "_uninstall.exe", true);
  // The list is expected beside the installed program: for a program X in "C:\X" it is
  // "C:\X\X_uninstall.ini".
  const std::string list = CollapseBackslashes(FolderOf(sys::ProgramPath()) + "\\" + name + "_uninstall.ini", true);
  ::SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
  // FALSE lets an older copy be overwritten. Its attributes were reset first, because CopyFileA
  // refuses a read-only or hidden target.
  if (!::CopyFileA(sys::ProgramPath().c_str(), copy.c_str(), FALSE)) {
    char text[MAX_PATH + 128];
    std::snprintf(text, sizeof(text), "Fehler, beim Öffnen der Zieldatei.\nWrite failed, Target file.\n%s",
                  copy.c_str());
    ::MessageBoxA(nullptr, text, nullptr, MB_ICONERROR);
    return true;
  }
  // The copy works in the temporary folder: started from a shortcut this process works in the
  // install folder, which then could not be removed.
  ::ShellExecuteA(nullptr, "open", copy.c_str(), (" -uninstall+" + list).c_str(), TempPath().c_str(), SW_RESTORE);
  return true;
}

void DeleteTree(const std::string& path) {
  Win32Tree tree;
  DeleteTree(path, tree);
}

void WriteSelfDeleteBatch() {
  const std::string temp = TempPath();
  const std::string batch = temp + "_uninsep.bat";
  const std::string program = sys::ProgramPath();
  const std::string folder = FolderOf(program);
  // The loop repeats del until the file is gone, which succeeds only after the process has ended.
  // The rmdir has no /s, so a folder with other files in it stays. The last line deletes the batch
  // itself.
  std::string text = ":Repeat\r\ndel \"" + program + "\"\r\nif exist \"" + program + "\" goto Repeat\r\nrmdir \"" +
                     folder + "\"\r\ndel \"" + batch + "\"";
  fw::Handle file(
      ::CreateFileA(batch.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  DWORD written = 0;
  ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  // The file was opened without sharing, so it must be closed before the command interpreter can
  // read it.
  file.Reset();
  ::ShellExecuteA(nullptr, "open", batch.c_str(), nullptr, temp.c_str(), SW_HIDE);
}

}  // namespace package
