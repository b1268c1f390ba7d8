// The installer across real processes: "-install" opens dialog 213; "Install" copies the program,
// writes the uninstall list, the uninstall entry and the shortcuts; "-uninstall" of the installed
// copy then leaves the machine as it was.
#include <gtest/gtest.h>

#include <objidl.h>
#include <shlobj.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/handles.h"
#include "package/shell_folders.h"
#include "package/uninstaller.h"
#include "support/child_process.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"

#include <commctrl.h>  // after the Win32 headers

namespace {

using testsupport::ChildProcess;

// True for folders as well as files. The tests use it for both.
bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A file that cannot be opened gives an empty string, so a comparison with the expected text fails
// instead of stopping the run. Sharing for reading and writing lets the file be read while another
// process still holds it open.
std::string ReadAll(const std::string& path) {
  fw::Handle f(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr));
  std::string data;
  char buffer[4096];
  DWORD got = 0;
  while (f && ::ReadFile(f.Get(), buffer, sizeof buffer, &got, nullptr) && got) data.append(buffer, got);
  return data;
}

// Every file and folder below `root` (to `depth` levels), as full paths.
void Walk(const std::string& root, std::set<std::string>& out, int depth = 8) {
  // A root that does not exist adds nothing, so a missing quick launch folder or test folder
  // counts as an empty one. The root itself is not recorded, only what lies in it.
  WIN32_FIND_DATAA found;
  HANDLE search = ::FindFirstFileA((root + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    // Following these two entries would walk the same folder again or climb out of the root.
    if (name == "." || name == "..") continue;
    out.insert(root + "\\" + name);
    // The folder's own name is already recorded when the depth runs out. With depth 1 a folder on
    // the desktop is therefore listed, but its contents are not.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && depth > 1) Walk(root + "\\" + name, out, depth - 1);
  } while (::FindNextFileA(search, &found));
  ::FindClose(search);
}

// What an install can touch outside the temporary folder.
std::set<std::string> Snapshot() {
  // A sorted set, as the set_difference calls of the install test need both snapshots in the same
  // order.
  std::set<std::string> files;
  // Desktops may be links into a large home folder: their top level is what an install changes.
  for (int csidl : {CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY})
    Walk(package::SpecialFolder(csidl), files, 1);
  for (int csidl : {CSIDL_COMMON_STARTMENU, CSIDL_STARTMENU}) Walk(package::SpecialFolder(csidl), files);
  Walk(package::QuickLaunchFolder(), files, 1);
  Walk("C:\\InstallTest", files);
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, MAX_PATH);
  // The system folder is asked about this one file and not walked. The bare name stands in for the
  // path, which is enough to show up as a difference.
  if (Exists(std::string(system) + "\\Glimmerfall.scr")) files.insert("Glimmerfall.scr");
  return files;
}

struct Link {
  std::string path, arguments;
};

// Loads the shortcut through the shell's own object, so the calling thread must have COM
// initialised. On any failure both texts stay empty. Since an empty argument text is also a valid
// expectation, callers should compare the path too, which is what exposes a shortcut that was not
// read.
Link ReadLink(const std::string& file) {
  Link link;
  IShellLinkA* shell = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&shell))))
    return link;
  IPersistFile* persist = nullptr;
  if (SUCCEEDED(shell->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
    // IPersistFile takes wide paths, while the tests build theirs in the ANSI code page.
    wchar_t wide[MAX_PATH] = {};
    ::MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
    if (SUCCEEDED(persist->Load(wide, STGM_READ))) {
      char text[MAX_PATH] = {};
      shell->GetPath(text, MAX_PATH, nullptr, 0);
      link.path = text;
      // The buffer still holds the path. Clearing it keeps that from passing as the arguments if
      // the next call writes nothing.
      text[0] = 0;
      shell->GetArguments(text, MAX_PATH);
      link.arguments = text;
    }
    persist->Release();
  }
  shell->Release();
  return link;
}

// A missing key and a missing value come back as different marker texts, so one comparison can
// check either a value or its absence. The uninstall check relies on "<no key>". An empty name
// reads the key's default value.
std::string RegString(HKEY root, const std::string& key, const char* name) {
  fw::RegKey k;
  if (k.Open(root, key.c_str(), KEY_READ) != ERROR_SUCCESS) return "<no key>";
  char value[1024] = {};
  // One byte is held back: registry strings may be stored without a terminator, and the zeroed
  // last byte then ends the text.
  DWORD bytes = sizeof value - 1;
  if (::RegQueryValueExA(k.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS)
    return "<no value>";
  return value;
}

// Looks through the top-level windows of all processes, because the window wanted may belong to
// one the test did not start itself. Messages are pumped meanwhile; after 15 seconds the result is
// null.
HWND WaitForTitle(const char* title) {
  HWND found = nullptr;
  testsupport::PumpUntil([&] { return (found = ::FindWindowA(nullptr, title)) != nullptr; }, 15000);
  return found;
}

bool WaitForWindowProcess(HWND w) { return testsupport::WaitForProcessOfWindow(w, 20000); }

constexpr const char* kEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Glimmerfall";

TEST(Installer, InstallsAndUninstallsWithoutATrace) {
  testsupport::SettingsSandbox sandbox;
  ::CreateDirectoryA("C:\\InstallTest", nullptr);
  // Taken after the parent folder was made. Only entries below that folder are recorded, so the
  // folder itself appears in neither snapshot.
  const std::set<std::string> before = Snapshot();
  const std::string F = "C:\\InstallTest\\Glimmerfall";

  ChildProcess installer(testsupport::ProgramUnderTest(), "-install");
  ASSERT_TRUE(installer.Started());
  HWND dialog = installer.WaitForWindow([](HWND w) {
    char title[128] = {};
    ::GetWindowTextA(w, title, sizeof title);
    return std::string(title) == "Quick Install Glimmerfall" && ::IsWindowVisible(w);
  });
  ASSERT_NE(dialog, nullptr);
  char text[1024] = {};
  ::GetDlgItemTextA(dialog, 1002, text, sizeof text);
  EXPECT_STREQ(text, "C:\\Program Files\\Glimmerfall");
  ::GetDlgItemTextA(dialog, 1202, text, sizeof text);
  // The ampersand belongs to the raw caption, where it marks the shortcut key. The expected text
  // also fixes the account name, so it holds for a prefix whose user is root.
  EXPECT_STREQ(text, "nur für &mich (root)");
  EXPECT_EQ(::IsDlgButtonChecked(dialog, 1201), BST_CHECKED);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, 1009)));
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, 1006)));
  // 1006 appears here although it was found disabled just above: it is greyed out and still
  // ticked.
  for (int id : {1008, 1012, 1011, 1006, 1007, 1010}) EXPECT_EQ(::IsDlgButtonChecked(dialog, id), BST_CHECKED) << id;

  ::SetDlgItemTextA(dialog, 1002, F.c_str());
  ::SendMessageA(::GetDlgItem(dialog, 1008), BM_SETCHECK, BST_UNCHECKED, 0);  // do not start the copy
  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  // The click was posted, not sent, so the test is not held inside the installer's handler. The
  // end of the process is the sign that the files, registry entries and shortcuts can be checked.
  ASSERT_TRUE(installer.WaitForExit(20000));

  const std::string E = F + "\\Glimmerfall.exe";
  EXPECT_TRUE(Exists(E));
  const std::string desktop = package::SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + "\\Glimmerfall.lnk";
  const std::string startMenu = package::SpecialFolder(CSIDL_COMMON_STARTMENU) + "\\Glimmerfall.lnk";
  const std::string quick = package::QuickLaunchFolder() + "\\Glimmerfall.lnk";
  const std::string group = package::SpecialFolder(CSIDL_COMMON_PROGRAMS) + "\\Glimmerfall";
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, MAX_PATH);
  // Wine's prefix has no quick launch folder, and the installer makes none: that link fails
  // silently, as on systems without the bar, and is not listed.
  const bool quickMade = Exists(package::QuickLaunchFolder());
  // The list is compared byte for byte, so order and line ends count. Plain lines name files;
  // folders carry one star or two. It also names files that a plain install does not create, such
  // as Glimmerfall.scr, which is checked as absent further down.
  const std::string expected = E + "\r\n" + F + "\\Glimmerfall_Uninstall.ini\r\n" + desktop + "\r\n" + startMenu +
                               "\r\n" + (quickMade ? quick + "\r\n" : "") + "*" + group + "\r\n" + group + "\\Uninstall Glimmerfall.lnk\r\n" +
                               F + "\\Uninstall Glimmerfall.lnk\r\n" + group + "\\Glimmerfall.lnk\r\n" + system +
                               "\\Glimmerfall.scr\r\n**" + F + "\\Temp\r\n**" + F + "\\Angepasst\r\n" + F +
                               "\\Angepasst.ini\r\n" + F + "\\Angepasste.ini\r\n*" + F + "\r\n";
  EXPECT_EQ(ReadAll(F + "\\Glimmerfall_Uninstall.ini"), expected);
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName"), "Glimmerfall");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, "UninstallString"), E + " -uninstall");
  std::vector<std::string> links = {desktop, startMenu, group + "\\Glimmerfall.lnk"};
  if (quickMade) links.push_back(quick);
  for (const std::string& l : links) {
    const Link link = ReadLink(l);
    EXPECT_EQ(link.path, E) << l;
    EXPECT_EQ(link.arguments, "") << l;
  }
  // Both uninstall shortcuts start the installed program itself and differ from the others only in
  // their argument.
  for (const std::string& l : {group + "\\Uninstall Glimmerfall.lnk", F + "\\Uninstall Glimmerfall.lnk"}) {
    const Link link = ReadLink(l);
    EXPECT_EQ(link.path, E) << l;
    EXPECT_EQ(link.arguments, "-uninstall") << l;
  }
  EXPECT_TRUE(Exists(F + "\\Temp"));
  EXPECT_FALSE(Exists(std::string(system) + "\\Glimmerfall.scr"));  // a plain install makes none
  // Searching for the path instead of comparing the whole command leaves open what stands around
  // it, such as quotes or a parameter.
  EXPECT_NE(RegString(HKEY_CLASSES_ROOT, "flurrix\\shell\\open\\command", "").find(E), std::string::npos);

  // The process started here has to end before the question is looked for, so the window belongs
  // to a different process. That is why it is found by title and not through this object.
  ChildProcess uninstall(E, "-uninstall");
  ASSERT_TRUE(uninstall.WaitForExit());
  HWND question = WaitForTitle("Uninstall Glimmerfall");
  ASSERT_NE(question, nullptr);
  ::PostMessageA(question, WM_COMMAND, IDOK, 0);
  // The second snapshot has to wait for the process that owns the window. Taken earlier, it could
  // still list files that are about to be removed.
  EXPECT_TRUE(WaitForWindowProcess(question));
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName"), "<no key>");
  std::set<std::string> after = Snapshot();
  std::vector<std::string> added, removed;
  // Compared both ways: "added" holds what the uninstall left behind, "removed" what vanished
  // although it was there before the install.
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(removed));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(added.empty()) << added.front();
  EXPECT_TRUE(removed.empty()) << removed.front();
  package::DeleteTree("C:\\InstallTest");
}

TEST(Installer, ExistingFolderAskedAndCancelInstallsNothing) {
  const std::string F = "C:\\InstallTest2";
  ::CreateDirectoryA(F.c_str(), nullptr);
  ChildProcess installer(testsupport::ProgramUnderTest(), "-install");
  HWND dialog = installer.WaitForWindow([](HWND w) {
    char title[128] = {};
    ::GetWindowTextA(w, title, sizeof title);
    return std::string(title) == "Quick Install Glimmerfall" && ::IsWindowVisible(w);
  });
  ASSERT_NE(dialog, nullptr);
  ::SetDlgItemTextA(dialog, 1002, F.c_str());
  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  // The question is known by the standard dialog class, #32770. The installer's main window may
  // have that class too and has to be ruled out by its handle.
  HWND box = installer.WaitForWindow([&](HWND w) {
    char text[16] = {};
    ::GetClassNameA(w, text, sizeof text);
    return std::string(text) == "#32770" && w != dialog && ::IsWindowVisible(w);
  });
  ASSERT_NE(box, nullptr);
  ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
  // Cancelling the question ends the whole installer: no second click on the main dialog is
  // needed.
  ASSERT_TRUE(installer.WaitForExit(20000));
  EXPECT_FALSE(Exists(F + "\\Glimmerfall.exe"));
  package::DeleteTree(F);
}

// "Ändern" opens the folder browser at the folder above the target; taking it as it is gives
// the same target again.
TEST(Installer, ChangeStartsAtTheTargetsFolder) {
  ::CreateDirectoryA("C:\\InstallTest5", nullptr);
  ::CreateDirectoryA("C:\\InstallTest5\\Unter", nullptr);
  const std::string target = "C:\\InstallTest5\\Unter\\Glimmerfall";
  ChildProcess installer(testsupport::ProgramUnderTest(), "-install");
  HWND dialog = installer.WaitForWindow([](HWND w) {
    char title[128] = {};
    ::GetWindowTextA(w, title, sizeof title);
    return std::string(title) == "Quick Install Glimmerfall" && ::IsWindowVisible(w);
  });
  ASSERT_NE(dialog, nullptr);
  ::SetDlgItemTextA(dialog, 1002, target.c_str());
  ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(1013, BN_CLICKED), 0);
  // Recognised by its owner, not by its title, which depends on the language of the system.
  HWND browser = installer.WaitForWindow(
      [&](HWND w) { return w != dialog && ::IsWindowVisible(w) && ::GetWindow(w, GW_OWNER) == dialog; });
  ASSERT_NE(browser, nullptr);
  // The browser selects its start folder as it starts: wait until the selected item lies a few
  // levels down (desktop, computer, drive, ...) before taking it.
  HWND tree = ::FindWindowExA(browser, nullptr, "SysTreeView32", nullptr);
  // Counts the selected item and its ancestors, and gives 0 while nothing is selected. Item
  // handles travel as plain numbers in these messages, so they work across processes where a
  // pointer would not. The cap of 16 bounds the loop.
  auto depth = [&] {
    int levels = 0;
    for (LRESULT item = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0); item && levels < 16;
         item = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, item))
      ++levels;
    return levels;
  };
  // Desktop, computer, drive and InstallTest5 make 4 levels, and Unter would be the fifth. A
  // selection still at the top gives 1 and keeps the wait going.
  EXPECT_TRUE(testsupport::PumpUntil([&] { return depth() >= 4; }, 10000)) << depth();
  ::PostMessageA(browser, WM_COMMAND, IDOK, 0);
  // Read while the browser is still open, the field would hold the text set above and the check
  // would pass without proving anything.
  testsupport::PumpUntil([&] { return !::IsWindow(browser); }, 10000);
  char text[1024] = {};
  ::GetDlgItemTextA(dialog, 1002, text, sizeof text);
  EXPECT_STREQ(text, target.c_str());
  ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(installer.WaitForExit(20000));
  package::DeleteTree("C:\\InstallTest5");
}

}  // namespace
