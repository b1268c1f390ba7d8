// A received package across real processes: it shows who made it, "Weiter" starts its installer
// copy, the install brings the sender's pictures and settings, and "-uninstall" takes it all away.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/handles.h"
#include "package/package_dialog.h"
#include "package/package_files.h"
#include "package/shell_folders.h"
#include "package/uninstaller.h"
#include "support/child_process.h"
#include "support/package_support.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

using packagetest::FileExists;
using testsupport::ChildProcess;

// A control that is missing or empty gives "", because the buffer starts zeroed; text beyond 1023
// characters is cut. The dialog may belong to another process: GetDlgItemTextA sends WM_GETTEXT,
// which Windows carries across.
std::string Text(HWND dialog, int id) {
  char text[1024] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Reads a string value and answers failures with marker strings, so that the checks can tell a key
// that is gone ("<no key>") from a key that stands without the value ("<no value>"). An empty
// `name` reads the key's default value.
std::string UserValue(const std::string& key, const char* name, HKEY root = HKEY_CURRENT_USER) {
  fw::RegKey k;
  if (k.Open(root, key.c_str(), KEY_READ) != ERROR_SUCCESS)
    return "<no key>";
  char value[1024] = {};
  // One byte is held back from the zeroed buffer, so a value stored without its terminator still
  // ends in a zero. A value longer than 1023 bytes fails the query and reads as "<no value>".
  DWORD bytes = sizeof value - 1;
  if (::RegQueryValueExA(k.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &bytes) != ERROR_SUCCESS)
    return "<no value>";
  return value;
}

// `section` is a subkey, so once the uninstaller has removed the tree this gives "<no key>", not
// "<no value>".
std::string Stored(const std::string& section, const char* name) {
  return UserValue("Software\\Brightmoor\\Glimmerfall\\" + section, name);
}

// Finds a top-level window by its exact title, whatever process owns it. The tests need this for
// the installer and uninstaller copies: the package or program starts those itself, so no
// ChildProcess stands for them.
HWND WaitForVisibleTitle(const std::string& title) {
  HWND found = nullptr;
  testsupport::PumpUntil(
      [&] { return (found = ::FindWindowA(nullptr, title.c_str())) != nullptr && ::IsWindowVisible(found); }, 20000);
  return found;
}

// Waits up to 30 seconds for the end of the process that owns `w`. The end of that process is the
// signal that an install or uninstall has finished, so files and registry are checked only after
// it.
bool WaitForWindowProcess(HWND w) { return testsupport::WaitForProcessOfWindow(w, 30000); }

// A visible message box of any process (a dialog with the static 0xFFFF), or nullptr.
HWND WaitForMessageBox(DWORD ms) {
  HWND found = nullptr;
  testsupport::PumpUntil(
      [&] {
        ::EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
              // Sixteen bytes are enough: a longer class name is cut to 15 characters and still
              // cannot equal the six of "#32770".
              char cls[16] = {};
              ::GetClassNameA(w, cls, sizeof cls);
              // "#32770" is the class of ordinary dialogs too, the install dialog among them; the
              // static with id 0xFFFF is what singles out a message box here.
              if (::IsWindowVisible(w) && std::string(cls) == "#32770" && ::GetDlgItem(w, 0xFFFF)) {
                *reinterpret_cast<HWND*>(p) = w;
                // Ends the enumeration, so the first match is kept and not overwritten by a later
                // window.
                return FALSE;
              }
              return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        // The result of EnumWindows is of no use here, since a callback that stops early makes it
        // return FALSE as well; `found` decides.
        return found != nullptr;
      },
      ms);
  return found;
}

// Runs the package at `sfx`, presses "Weiter" and returns the installer copy's install dialog.
HWND OpenInstallerCopy(const std::string& sfx) {
  ChildProcess package(sfx, "");
  // Control 1042 identifies the welcome dialog, and the visibility test keeps the message from
  // being posted before the dialog is shown.
  HWND welcome = package.WaitForWindow([](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, 1042); });
  if (!welcome) return nullptr;
  ::PostMessageA(welcome, WM_COMMAND, IDOK, 0);
  // The package process ends by itself after handing over to the installer copy. Its end is
  // awaited first, so a package that hangs gives nullptr here and not a later, less clear failure.
  if (!package.WaitForExit(20000)) return nullptr;
  return WaitForVisibleTitle("Quick Install Glimmerfall");
}

// Fills in the folder, clears both boxes (1008 starts the installed copy, 1012 registers the
// screensaver) and presses Install. The press is posted, not sent: the caller gets control back at
// once and can answer message boxes that come up during the install.
void StartInstall(HWND install, const std::string& folder) {
  ::SetDlgItemTextA(install, 1002, folder.c_str());
  ::SendMessageA(::GetDlgItem(install, 1008), BM_SETCHECK, BST_UNCHECKED, 0);
  ::SendMessageA(::GetDlgItem(install, 1012), BM_SETCHECK, BST_UNCHECKED, 0);
  ::PostMessageA(install, WM_COMMAND, IDOK, 0);
}

// Runs the whole uninstall of `program` and confirms its question. A failed ASSERT returns only
// from this function, so the caller goes on and still deletes its test folder.
void Uninstall(const std::string& program) {
  ChildProcess uninstall(program, "-uninstall");
  // The started process ends before the question is answered; the question comes from a second
  // process, which is why it is looked up by title and awaited through its window.
  ASSERT_TRUE(uninstall.WaitForExit());
  HWND question = WaitForVisibleTitle("Uninstall Glimmerfall");
  ASSERT_NE(question, nullptr);
  ::PostMessageA(question, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitForWindowProcess(question));
}

using packagetest::BuildPackage;

// Follows one package through its whole life: welcome, install, stored settings, uninstall. Each
// stage builds on the state left by the one before, hence the ASSERTs on windows and process ends.
TEST(PackageWelcome, RunsHandsOverInstallsAndUninstalls) {
  // Holds the sender's settings while the package is built. The second sandbox, created after
  // BuildPackage, then takes their place, so a value found after the install must have come out of
  // the package.
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("welcome");
  const std::string sfx = folder.Path() + "\\Gruss_SFX.exe";
  BuildPackage(folder, sfx);
  // A fatal failure inside BuildPackage leaves only that function; without this check the test
  // would go on with a package that was not completed.
  if (HasFatalFailure()) return;
  // The receiver's store starts empty.
  testsupport::SettingsSandbox receiver;

  ChildProcess package(sfx, "");
  ASSERT_TRUE(package.Started());
  HWND welcome = package.WaitForWindow([](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, 1042); });
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(Text(welcome, 1), "Weiter zur\nInstallation");
  EXPECT_EQ(Text(welcome, 1002), "Mr. Noname");
  EXPECT_EQ(Text(welcome, 1001), "javascript_alert(1)");
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(welcome, 1001)));  // no web address: no link
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(welcome, 1040)));
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(welcome, 1042)));
  EXPECT_EQ(Text(welcome, 1008), "Erstellt von :");
  EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(welcome, 1002), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(Text(welcome, 1005), "");  // a "#d" address is not shown

  ::PostMessageA(welcome, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(package.WaitForExit(20000));
  EXPECT_EQ(package.ExitCode(), -34);

  HWND install = WaitForVisibleTitle("Quick Install Glimmerfall");
  ASSERT_NE(install, nullptr);
  ::CreateDirectoryA("C:\\WelcomeTest", nullptr);
  // This folder must not exist yet. An existing one brings up an overwrite question, which this
  // test does not answer, and the wait for the installer would run out.
  const std::string F = "C:\\WelcomeTest\\Glimmerfall";
  ::SetDlgItemTextA(install, 1002, F.c_str());
  ::SendMessageA(::GetDlgItem(install, 1008), BM_SETCHECK, BST_UNCHECKED, 0);  // do not start the copy
  ::SendMessageA(::GetDlgItem(install, 1012), BM_SETCHECK, BST_CHECKED, 0);
  ::PostMessageA(install, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForWindowProcess(install));

  const std::string E = F + "\\Glimmerfall.exe";
  EXPECT_TRUE(FileExists(E));
  for (int i = 0; i < 3; ++i) {
    const std::string picture = F + "\\Angepasst\\Bilder\\p" + std::to_string(i) + ".bmp";
    EXPECT_EQ(packagetest::ReadFileBytes(picture), packagetest::PictureBytes()) << picture;
    // The same index ties path and title together: Bild1 in "BS" holds the full installed path of
    // p1.bmp, and Bild1 in "BSTXT" holds "Titel 1".
    EXPECT_EQ(Stored("BS", ("Bild" + std::to_string(i)).c_str()), picture);
    EXPECT_EQ(Stored("BSTXT", ("Bild" + std::to_string(i)).c_str()), "Titel " + std::to_string(i));
  }
  EXPECT_TRUE(FileExists(F + "\\Angepasst\\Bilder\\uhr.bmp"));
  EXPECT_TRUE(FileExists(F + "\\Angepasste.ini"));
  EXPECT_EQ(Stored("Flock", "cnt"), "10");
  EXPECT_EQ(Stored("Flock", "time"), "30");
  EXPECT_EQ(Stored("FüerFreunde", "s1IN"), "Mr. Noname");
  EXPECT_EQ(Stored("FüerFreunde", "s2IN"), "javascript_alert(1)");
  // The address is stored in full although the welcome dialog left field 1005 empty: hiding it
  // concerns the display alone.
  EXPECT_EQ(Stored("FüerFreunde", "s5IN"), "#dabc");
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, MAX_PATH);
  const std::string scr = std::string(system) + "\\Glimmerfall.scr";
  EXPECT_TRUE(FileExists(scr));
  // Looks for the file name only, so the test does not depend on how the path before it is
  // written.
  EXPECT_NE(UserValue("Control Panel\\Desktop", "SCRNSAVE.EXE").find("Glimmerfall.scr"), std::string::npos);

  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  // GetTempPathA returns a path that ends in a backslash, so none is added. The installer copy is
  // still there after the install; removing it is left to the uninstaller, as checked at the end.
  EXPECT_TRUE(FileExists(std::string(temp) + "Glimmerfall_install.exe"));
  EXPECT_TRUE(FileExists(testsupport::SettingsSandbox::MirrorPath()));
  EXPECT_NE(UserValue("flurrix\\shell\\open\\command", "", HKEY_CLASSES_ROOT).find(E), std::string::npos);

  // Started from its Start-menu link, the uninstaller works in the install folder.
  char own[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, own);
  ::SetCurrentDirectoryA(F.c_str());
  // The child inherits the current directory, which is why it is set just before and put back just
  // after. Windows does not remove a folder that is some process's current directory, so F can
  // vanish only if the uninstaller leaves it.
  ChildProcess uninstall(E, "-uninstall");
  ::SetCurrentDirectoryA(own);
  ASSERT_TRUE(uninstall.WaitForExit());
  HWND question = WaitForVisibleTitle("Uninstall Glimmerfall");
  ASSERT_NE(question, nullptr);
  ::PostMessageA(question, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitForWindowProcess(question));
  // Nothing of the installation stays behind.
  EXPECT_FALSE(FileExists(F));
  EXPECT_FALSE(FileExists(scr));
  EXPECT_EQ(Stored("Flock", "cnt"), "<no key>");
  // The key above the program's own must go too, not just the sections below it.
  EXPECT_EQ(UserValue("Software\\Brightmoor", ""), "<no key>");
  EXPECT_FALSE(FileExists(testsupport::SettingsSandbox::MirrorPath()));
  EXPECT_EQ(UserValue("flurrix", "", HKEY_CLASSES_ROOT), "<no key>");
  // Here the key itself stays, as it belongs to the desktop settings; only the value is taken out.
  EXPECT_EQ(UserValue("Control Panel\\Desktop", "SCRNSAVE.EXE"), "<no value>");
  EXPECT_EQ(UserValue("Control Panel\\Desktop", "ScreenSaveActive"), "0");
  EXPECT_FALSE(FileExists(std::string(temp) + "Glimmerfall_install.exe"));
  EXPECT_FALSE(FileExists(std::string(temp) + "Angepasste.ini"));
  package::DeleteTree("C:\\WelcomeTest");
}

// A reserved word in the sender's name arrives replaced, whatever its letter case; a web address
// as homepage becomes the creator link (trimmed) in place of the edit.
TEST(PackageWelcome, MasksTheNameAndShowsAWebHomepageAsALink) {
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("welcome_link");
  const std::string sfx = folder.Path() + "\\Gruss_SFX.exe";
  BuildPackage(folder, sfx, "Onkel FiLe:Fritz", "  http://example.org/fritz ");
  if (HasFatalFailure()) return;
  testsupport::SettingsSandbox receiver;

  ChildProcess package(sfx, "");
  HWND welcome = package.WaitForWindow([](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, 1042); });
  ASSERT_NE(welcome, nullptr);
  // Just the reserved word is rewritten: "FiLe:" becomes "file_", while "Onkel " and "Fritz" keep
  // their letters.
  EXPECT_EQ(Text(welcome, 1002), "Onkel file_Fritz");
  HWND link = ::GetDlgItem(welcome, 1040);
  EXPECT_TRUE(::IsWindowVisible(link));
  EXPECT_TRUE(::IsWindowEnabled(link));
  EXPECT_EQ(Text(welcome, 1040), "http://example.org/fritz");
  // Link 1040 and edit 1001 exclude each other; the first test checks the opposite case, with the
  // edit visible and the link hidden.
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(welcome, 1001)));
  package.CloseWindows();
  EXPECT_TRUE(package.WaitForExit(20000));
}

// Box 1012 governs only the registration in the desktop settings. The receiver already has another
// screensaver there, so an untouched value can be told from one that was never written.
TEST(PackageWelcome, WithoutTheScreensaverBoxTheCopyIsMadeButNotRegistered) {
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("welcome_noscr");
  const std::string sfx = folder.Path() + "\\Gruss_SFX.exe";
  BuildPackage(folder, sfx);
  if (HasFatalFailure()) return;
  testsupport::SettingsSandbox receiver;
  {
    fw::RegKey desktop;
    // Create and not Open, because the receiver's store starts empty. The size 10 below is the
    // nine characters of "other.scr" and the terminator.
    ASSERT_EQ(desktop.Create(HKEY_CURRENT_USER, "Control Panel\\Desktop", KEY_ALL_ACCESS), ERROR_SUCCESS);
    ::RegSetValueExA(desktop.Get(), "SCRNSAVE.EXE", 0, REG_SZ, reinterpret_cast<const BYTE*>("other.scr"), 10);
  }

  ChildProcess package(sfx, "");
  HWND welcome = package.WaitForWindow([](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, 1042); });
  ASSERT_NE(welcome, nullptr);
  ::PostMessageA(welcome, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(package.WaitForExit(20000));
  HWND install = WaitForVisibleTitle("Quick Install Glimmerfall");
  ASSERT_NE(install, nullptr);
  ::CreateDirectoryA("C:\\WelcomeTest2", nullptr);
  const std::string F = "C:\\WelcomeTest2\\Glimmerfall";
  ::SetDlgItemTextA(install, 1002, F.c_str());
  ::SendMessageA(::GetDlgItem(install, 1008), BM_SETCHECK, BST_UNCHECKED, 0);
  ::SendMessageA(::GetDlgItem(install, 1012), BM_SETCHECK, BST_UNCHECKED, 0);
  ::PostMessageA(install, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForWindowProcess(install));

  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, MAX_PATH);
  const std::string scr = std::string(system) + "\\Glimmerfall.scr";
  EXPECT_TRUE(FileExists(F + "\\Glimmerfall.exe"));
  EXPECT_TRUE(FileExists(scr));  // a package install always copies the screensaver file
  EXPECT_EQ(UserValue("Control Panel\\Desktop", "SCRNSAVE.EXE"), "other.scr");

  // The uninstaller takes the links, the entry and the screensaver file again.
  ChildProcess uninstall(F + "\\Glimmerfall.exe", "-uninstall");
  ASSERT_TRUE(uninstall.WaitForExit());
  HWND question = WaitForVisibleTitle("Uninstall Glimmerfall");
  ASSERT_NE(question, nullptr);
  ::PostMessageA(question, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitForWindowProcess(question));
  // The screensaver file goes even though it was never registered, so its removal does not hang on
  // the SCRNSAVE.EXE value.
  EXPECT_FALSE(FileExists(scr));
  package::DeleteTree("C:\\WelcomeTest2");
}

// The picture preview shows the package's first picture, taken out of the package when it is
// shown (and only then): the others stay inside until "<<<" or ">>>" reach them.
TEST(PackageWelcome, PreviewShowsThePackagesPictures) {
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("welcome_preview");
  const std::string sfx = folder.Path() + "\\Gruss_SFX.exe";
  BuildPackage(folder, sfx);
  if (HasFatalFailure()) return;
  testsupport::SettingsSandbox receiver;
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  const std::string pictures = std::string(temp) + "Angepasst\\Bilder\\";
  // The temporary folder outlives a test run. A p1.bmp left from before would fail the check that
  // it has not been extracted, and an old p0.bmp would pass without any extraction.
  for (int i = 0; i < 3; ++i) ::DeleteFileA((pictures + "p" + std::to_string(i) + ".bmp").c_str());

  // The dialog runs inside the test process here, so its preview state can be asked directly and
  // not read from controls.
  auto dialog = packagetest::RunInstallerCopyWelcome(sfx);
  EXPECT_EQ(packagetest::ReadFileBytes(pictures + "p0.bmp"), packagetest::PictureBytes());
  EXPECT_FALSE(FileExists(pictures + "p1.bmp"));
  EXPECT_EQ(dialog->PreviewIndex(), 0);
  EXPECT_TRUE(dialog->Preview().HasPicture());
}

// A "+" in the package's path reaches the installer copy whole, and one in the install folder
// reaches the uninstaller copy whole.
TEST(PackageWelcome, PlusInThePathsOfPackageAndInstallation) {
  testsupport::SettingsSandbox sandbox;
  // The "+" stands in the folder as well as in the file name of the package.
  packagetest::ScratchFolder folder("Oma+Opa");
  const std::string sfx = folder.Path() + "\\Oma+Opa_SFX.exe";
  BuildPackage(folder, sfx);
  if (HasFatalFailure()) return;
  testsupport::SettingsSandbox receiver;

  ChildProcess package(sfx, "");
  HWND welcome = package.WaitForWindow([](HWND w) { return ::IsWindowVisible(w) && ::GetDlgItem(w, 1042); });
  ASSERT_NE(welcome, nullptr);
  ::PostMessageA(welcome, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(package.WaitForExit(20000));
  HWND install = WaitForVisibleTitle("Quick Install Glimmerfall");
  ASSERT_NE(install, nullptr);
  ::CreateDirectoryA("C:\\Plus+Test", nullptr);
  const std::string F = "C:\\Plus+Test\\Glimmerfall";
  ::SetDlgItemTextA(install, 1002, F.c_str());
  ::SendMessageA(::GetDlgItem(install, 1008), BM_SETCHECK, BST_UNCHECKED, 0);
  ::SendMessageA(::GetDlgItem(install, 1012), BM_SETCHECK, BST_UNCHECKED, 0);
  ::PostMessageA(install, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForWindowProcess(install));
  // The picture can arrive only if the installer copy opened the package under its full path, so
  // this is the proof for the "+" in the package's name; the vanished program file below is the
  // proof for the install folder.
  EXPECT_EQ(packagetest::ReadFileBytes(F + "\\Angepasst\\Bilder\\p0.bmp"), packagetest::PictureBytes());

  ChildProcess uninstall(F + "\\Glimmerfall.exe", "-uninstall");
  ASSERT_TRUE(uninstall.WaitForExit());
  HWND question = WaitForVisibleTitle("Uninstall Glimmerfall");
  ASSERT_NE(question, nullptr);
  ::PostMessageA(question, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitForWindowProcess(question));
  EXPECT_FALSE(FileExists(F + "\\Glimmerfall.exe"));
  package::DeleteTree("C:\\Plus+Test");
}

// A picture whose file cannot be written is told, and the settings do not point at it: the
// slideshow list closes up behind it.
TEST(PackageWelcome, PictureThatCannotBeWrittenIsToldAndLeftOut) {
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("welcome_unwritten");
  const std::string sfx = folder.Path() + "\\Gruss_SFX.exe";
  BuildPackage(folder, sfx);
  if (HasFatalFailure()) return;
  testsupport::SettingsSandbox receiver;
  const std::string F = "C:\\WelcomeTest3\\Glimmerfall";
  package::MakeFolders(F + "\\Angepasst\\Bilder\\p1.bmp", false);  // a folder in the picture's place

  HWND install = OpenInstallerCopy(sfx);
  ASSERT_NE(install, nullptr);
  StartInstall(install, F);
  HWND overwrite = WaitForMessageBox(20000);  // the folder exists
  ASSERT_NE(overwrite, nullptr);
  ::PostMessageA(overwrite, WM_COMMAND, IDOK, 0);
  // Waits until the first box is gone. Otherwise the next search could find the overwrite question
  // again and take it for the message about the picture.
  testsupport::PumpUntil([&] { return !::IsWindow(overwrite); }, 5000);
  HWND told = WaitForMessageBox(20000);
  ASSERT_NE(told, nullptr);
  char text[1024] = {};
  ::GetDlgItemTextA(told, 0xFFFF, text, sizeof text);
  EXPECT_NE(std::string(text).find("Angepasst\\Bilder\\p1.bmp"), std::string::npos) << text;
  ::PostMessageA(told, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForWindowProcess(install));

  // Of p0, p1 and p2 the middle one fails, so the count is 2 and p2 moves from Bild2 to Bild1. Its
  // title must move with it, and Bild2 must not be left over.
  EXPECT_EQ(Stored("BSS", "Bilder"), "2");
  EXPECT_EQ(Stored("BS", "Bild0"), F + "\\Angepasst\\Bilder\\p0.bmp");
  EXPECT_EQ(Stored("BS", "Bild1"), F + "\\Angepasst\\Bilder\\p2.bmp");
  EXPECT_EQ(Stored("BSTXT", "Bild1"), "Titel 2");
  EXPECT_EQ(Stored("BS", "Bild2"), "<no value>");
  Uninstall(F + "\\Glimmerfall.exe");
  package::DeleteTree("C:\\WelcomeTest3");
}

// A package moved away between the welcome and "Install": the program is installed, the user is
// told, and no setting points at a picture that did not come.
TEST(PackageWelcome, PackageGoneBeforeInstallIsTold) {
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("welcome_gone");
  const std::string sfx = folder.Path() + "\\Gruss_SFX.exe";
  BuildPackage(folder, sfx);
  if (HasFatalFailure()) return;
  testsupport::SettingsSandbox receiver;
  // The folder does not exist, so no overwrite question comes and the first message box is the one
  // about the package.
  const std::string F = "C:\\WelcomeTest4\\Glimmerfall";

  HWND install = OpenInstallerCopy(sfx);
  ASSERT_NE(install, nullptr);
  // The move must come after the install dialog is up and before Install is pressed. It also needs
  // the package file to be free: Windows refuses the move while a process holds the file open
  // without sharing deletion.
  ASSERT_TRUE(::MoveFileA(sfx.c_str(), (folder.Path() + "\\woanders.exe").c_str()));
  StartInstall(install, F);
  HWND told = WaitForMessageBox(20000);
  ASSERT_NE(told, nullptr);
  char text[1024] = {};
  ::GetDlgItemTextA(told, 0xFFFF, text, sizeof text);
  EXPECT_NE(std::string(text).find(sfx), std::string::npos) << text;
  ::PostMessageA(told, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForWindowProcess(install));

  EXPECT_TRUE(FileExists(F + "\\Glimmerfall.exe"));
  // The count is written as "0", not left out, and the clock background below is likewise stored
  // as an empty string, so neither reads as "<no value>".
  EXPECT_EQ(Stored("BSS", "Bilder"), "0");
  EXPECT_EQ(Stored("BS", "Bild0"), "<no value>");
  EXPECT_EQ(Stored("Desktopuhr", "Hintergrund"), "");
  EXPECT_EQ(Stored("Flock", "cnt"), "10");  // the values without files still come
  Uninstall(F + "\\Glimmerfall.exe");
  package::DeleteTree("C:\\WelcomeTest4");
}

}  // namespace
