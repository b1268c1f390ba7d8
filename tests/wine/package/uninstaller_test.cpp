// The uninstaller across real processes: "-uninstall" from an installed copy hands over to a copy
// in the temporary folder, whose dialog removes what the list names within the installation,
// cleans the registry, and leaves a batch file that deletes the copy.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>

#include "framework/handles.h"
#include "package/shell_folders.h"
#include "package/uninstaller.h"
#include "support/child_process.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"

namespace {

using testsupport::ChildProcess;

// The tests build a small installation on disk, start the real program on it as a child process,
// and operate its dialog from outside by finding the window title, posting IDOK and polling
// control texts. The steps depend on each other: the first process must end before the copy's
// dialog is sought, and the dialog must report completion before it is closed. Files, folders and
// registry keys are then checked for what went and what stayed. Exists() answers for folders as
// well as files. The last test calls DeleteTree() directly, without a process.
bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Replaces an existing file. A failed assertion leaves only this helper: the failure is recorded,
// but the calling test goes on.
void WriteFile(const std::string& path, const std::string& bytes) {
  // Share mode 0 shuts out other openers while the handle is open, so it must be closed before a
  // child process reads the file.
  fw::Handle f(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(static_cast<bool>(f)) << path;
  DWORD written = 0;
  ::WriteFile(f.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

bool KeyExists(HKEY root, const char* path) {
  fw::RegKey k;
  // Any error counts as a missing key, not just an absent one.
  return k.Open(root, path, KEY_READ) == ERROR_SUCCESS;
}

std::string TempFolder() {
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  return temp;
}

std::string DialogText(HWND dialog, int id) {
  // The zeroed buffer yields an empty string once the dialog or control is gone, so polling loops
  // can call this at any time.
  char text[512] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kUninstallEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Glimmerfall";

TEST(Uninstaller, RemovesTheInstallationAndOnlyIt) {
  testsupport::SettingsSandbox sandbox;
  const std::string install = "C:\\UninstallTest\\Glimmerfall";
  ::CreateDirectoryA("C:\\UninstallTest", nullptr);
  ::CreateDirectoryA(install.c_str(), nullptr);
  ::CreateDirectoryA((install + "\\Temp").c_str(), nullptr);
  ::CreateDirectoryA((install + "\\Temp\\sub").c_str(), nullptr);
  ::CreateDirectoryA((install + "\\Angepasst").c_str(), nullptr);
  const std::string program = install + "\\Glimmerfall.exe";
  ASSERT_TRUE(::CopyFileA(testsupport::ProgramUnderTest().c_str(), program.c_str(), FALSE));
  WriteFile(install + "\\Temp\\News.fcel", "x");
  WriteFile(install + "\\Temp\\sub\\a.png", "x");
  // DeleteFile refuses read-only files, so Temp can only disappear if the uninstaller clears the
  // attribute first.
  WriteFile(install + "\\Temp\\locked.txt", "x");
  ::SetFileAttributesA((install + "\\Temp\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  WriteFile(install + "\\Angepasst.ini", "[x]\r\n");
  // Beside the installation, with a name that starts like it: must stay.
  ::CreateDirectoryA("C:\\UninstallTest\\GlimmerfallX", nullptr);
  // A bare prefix comparison would place "C:\UninstallTest\GlimmerfallX" inside
  // "C:\UninstallTest\Glimmerfall"; only the separator after the name tells them apart.
  WriteFile("C:\\UninstallTest\\GlimmerfallX\\keep.txt", "x");
  const std::string desktop = package::SpecialFolder(CSIDL_DESKTOPDIRECTORY);
  // The shortcut lies outside the installation folder and must still be removed.
  const std::string link = desktop + "\\Glimmerfall.lnk";
  WriteFile(link, "x");
  const std::string profile = package::SpecialFolder(CSIDL_PROFILE);
  ASSERT_FALSE(profile.empty());

  const std::string list = install + "\\Glimmerfall_Uninstall.ini";
  // Lines without a star name files, and those with two stars name folders to remove with their
  // contents. The installation folder, with one star, comes last, after the lines for what lies in
  // it.
  WriteFile(list, program + "\r\n" + list + "\r\n" + link + "\r\n" + "**" + install + "\\Temp\r\n" + "**" + install +
                      "\\Angepasst\r\n" + install + "\\Angepasst.ini\r\n" + "**C:\\\r\n" + "**" + profile + "\r\n" +
                      "**C:\\UninstallTest\\GlimmerfallX\r\n" + "*" + install + "\r\n");

  fw::RegKey key;
  ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, kUninstallEntry, KEY_ALL_ACCESS), ERROR_SUCCESS);
  // The value sits one level below the Glimmerfall key, so the later check that this key is gone
  // requires removing a key that has a subkey.
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, "Software\\Brightmoor\\Glimmerfall\\Flock", KEY_ALL_ACCESS), ERROR_SUCCESS);
  ::RegSetValueExA(key.Get(), "cnt", 0, REG_SZ, reinterpret_cast<const BYTE*>("25"), 3);
  // The Run key is shared with other programs: only the value may go, and the key must still open
  // afterwards.
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kRunKey, KEY_ALL_ACCESS), ERROR_SUCCESS);
  ::RegSetValueExA(key.Get(), "Glimmerfall", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
  key.Reset();

  ChildProcess first(program, "-uninstall");
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(first.WaitForExit());
  const std::string copy = TempFolder() + "Glimmerfall_uninstall.exe";
  EXPECT_TRUE(Exists(copy));

  HWND dialog = nullptr;
  // The condition stores the handle as it tests it, so dialog stays null if the time runs out.
  testsupport::PumpUntil([&] { return (dialog = ::FindWindowA(nullptr, "Uninstall Glimmerfall")) != nullptr; }, 15000);
  ASSERT_NE(dialog, nullptr);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(dialog, &pid);
  // The dialog belongs to the copy, not to the first process. The handle is taken while the dialog
  // is open, so the end of that process can be awaited later.
  fw::Handle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid));
  // rfind with position 0 matches only at the start of the text, so what follows "Windows " is
  // left open.
  EXPECT_EQ(DialogText(dialog, 1001).rfind("Wollen Sie wirklich Glimmerfall deinstallieren ?\nWindows ", 0), 0u);
  // The dialog shows the folder without the closing backslash that GetTempPathA supplies.
  EXPECT_EQ(DialogText(dialog, 1000) + "\\", TempFolder());

  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  // The first IDOK starts the removal, and the changed caption shows that it is done; only then
  // does a second IDOK close the dialog.
  testsupport::PumpUntil([&] { return DialogText(dialog, IDOK) == "Schließen"; }, 15000);
  // Of the ten list lines, seven name things that must go. The other three, C:\, the profile
  // folder and GlimmerfallX, must stay, which agrees with the 3 in the text.
  EXPECT_NE(DialogText(dialog, 1001).find("\n3 Einträge"), std::string::npos) << DialogText(dialog, 1001);
  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  testsupport::PumpUntil([&] { return ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0; }, 15000);

  EXPECT_FALSE(Exists(program));
  EXPECT_FALSE(Exists(list));
  EXPECT_FALSE(Exists(link));
  EXPECT_FALSE(Exists(install + "\\Temp"));
  EXPECT_FALSE(Exists(install + "\\Angepasst"));
  EXPECT_FALSE(Exists(install));
  EXPECT_TRUE(Exists("C:\\UninstallTest\\GlimmerfallX\\keep.txt"));
  EXPECT_TRUE(Exists(profile));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallEntry));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Brightmoor\\Glimmerfall"));
  fw::RegKey run;
  ASSERT_EQ(run.Open(HKEY_CURRENT_USER, kRunKey, KEY_READ), ERROR_SUCCESS);
  EXPECT_NE(::RegQueryValueExA(run.Get(), "Glimmerfall", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  // The batch file deletes the copy once it has ended, and then itself.
  EXPECT_TRUE(testsupport::PumpUntil([&] { return !Exists(copy); }, 10000));
  // The batch file works on after the process has ended, hence the polling.
  EXPECT_TRUE(testsupport::PumpUntil([&] { return !Exists(TempFolder() + "_uninsep.bat"); }, 10000));

  package::DeleteTree("C:\\UninstallTest");
}

// The guard compares long, canonical paths: a list in a protected folder reached by its short
// name is still in a protected folder, and nothing in it is deleted.
TEST(Uninstaller, ShortNameOfAProtectedFolderIsNoInstallFolder) {
  testsupport::SettingsSandbox sandbox;
  const std::string programs = package::SpecialFolder(CSIDL_PROGRAM_FILES);
  char shortName[MAX_PATH] = {};
  ASSERT_GT(::GetShortPathNameA(programs.c_str(), shortName, MAX_PATH), 0u);
  // With equal names the test would prove nothing, so it needs a volume that keeps short names
  // such as PROGRA~1.
  ASSERT_NE(std::string(shortName), programs) << "no short name";
  const std::string victim = programs + "\\GlimmerOpfer";
  ::CreateDirectoryA(victim.c_str(), nullptr);
  WriteFile(victim + "\\keep.txt", "x");
  // The list lies directly in the program folder, so taking the list's folder as the installation
  // would make all programs fair game.
  const std::string list = std::string(shortName) + "\\Glimmerfall_uninstall.ini";
  WriteFile(list, "**" + std::string(shortName) + "\\GlimmerOpfer\r\n");
  const std::string copy = TempFolder() + "Glimmerfall_uninstall.exe";
  ASSERT_TRUE(::CopyFileA(testsupport::ProgramUnderTest().c_str(), copy.c_str(), FALSE));

  // Starting the copy with the list after the plus sign skips the handover by a first process.
  ChildProcess uninstall(copy, "-uninstall+" + list);
  HWND dialog = nullptr;
  testsupport::PumpUntil([&] { return (dialog = ::FindWindowA(nullptr, "Uninstall Glimmerfall")) != nullptr; }, 15000);
  ASSERT_NE(dialog, nullptr);
  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  // Either a finished dialog or a vanished one will do here; what counts is that keep.txt
  // survives.
  testsupport::PumpUntil([&] { return DialogText(dialog, IDOK) == "Schließen" || !::IsWindow(dialog); }, 15000);
  ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(uninstall.WaitForExit(15000));
  EXPECT_TRUE(Exists(victim + "\\keep.txt"));
  package::DeleteTree(victim);
  ::DeleteFileA(list.c_str());
}

TEST(Uninstaller, PlusWithoutListEndsWithoutDialog) {
  ChildProcess child(testsupport::ProgramUnderTest(), "-uninstall+");
  ASSERT_TRUE(child.Started());
  // A process waiting in a dialog would not end by itself, so a timely exit already speaks against
  // one.
  EXPECT_TRUE(child.WaitForExit(10000));
  EXPECT_EQ(::FindWindowA(nullptr, "Uninstall Glimmerfall"), nullptr);
}

TEST(DeleteTree, MakesReadOnlyFilesWritable) {
  const std::string root = TempFolder() + "delete_tree_test";
  ::CreateDirectoryA(root.c_str(), nullptr);
  ::CreateDirectoryA((root + "\\a").c_str(), nullptr);
  // The read-only file lies one level down, so the attribute must be cleared during the descent
  // too.
  WriteFile(root + "\\a\\ro.txt", "x");
  ::SetFileAttributesA((root + "\\a\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  WriteFile(root + "\\b.txt", "x");
  package::DeleteTree(root);
  EXPECT_FALSE(Exists(root));
}

}  // namespace
