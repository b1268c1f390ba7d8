/*
 * Prepares what package tests need and answers the windows they open. BuildPackage fills the
 * settings store and scratch files, lets a PackageDialog collect them and moves the result to the
 * wanted path, which RunInstallerCopyWelcome can then take as its package. Dialogs that hold up
 * the test's thread are answered from a second thread, which looks through the first one's windows
 * and posts the button press. Both watchers are stopped by an atomic flag and joined before the
 * data they use goes.
 */
#include "support/package_support.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <memory>

#include "package/package_dialog.h"
#include "package/package_files.h"
#include "package/package_start.h"
#include "support/child_process.h"
#include "support/pump.h"
#include "system/settings_store.h"

namespace packagetest {

namespace {

// Works depth first, because RemoveDirectoryA only removes an empty folder. A folder that does not
// exist gives no find handle, so calling this for one does nothing.
void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found{};
  HANDLE find = ::FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      // Folders are emptied by recursion; a file loses its read-only attribute first, since
      // DeleteFileA refuses read-only files.
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else {
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(path.c_str());
      }
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
  }
  ::RemoveDirectoryA(folder.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& name) {
  char temp[MAX_PATH] = {};
  ::GetTempPathA(MAX_PATH, temp);
  path_ = std::string(temp) + "glimmerfall_" + name;
  // Leftovers of an earlier run under the same name go first, so the folder starts empty.
  RemoveTree(path_);
  ::CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

std::string ScratchFolder::Write(const std::string& relative, const std::string& bytes) const {
  const std::string path = path_ + "\\" + relative;
  package::MakeFolders(path, true);
  // The stream makes no folders, so they have to exist by now. It is a temporary and closes at the
  // end of this statement, so the file is complete when its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// One row of a red, a green and a blue pixel: 9 bytes padded to a stride of 12, after headers of
// 14 and 40 bytes, make 66 bytes.
std::string PictureBytes() { return testsupport::BmpRow({255, 0, 0, 0, 255, 0, 0, 0, 255}); }

// Builds the package as the sender's "Weiter" does and moves it to `sfx`; `name` and `homepage`
// are what the sender typed.
void BuildPackage(const ScratchFolder& folder, const std::string& sfx, const char* name,
                  const char* homepage) {
  sys::SettingsStore& store = sys::Settings();
  store.PutInt("BSS", "Bilder", 3);
  for (int i = 0; i < 3; ++i) {
    // Within the loop `name` is the settings key, Bild0 to Bild2, and hides the parameter; the
    // same key holds the path in BS and the title in BSTXT.
    const std::string name = "Bild" + std::to_string(i);
    store.PutString("BS", name, folder.Write("p" + std::to_string(i) + ".bmp", PictureBytes()));
    store.PutString("BSTXT", name, "Titel " + std::to_string(i));
  }
  store.PutString("Desktopuhr", "Hintergrund", folder.Write("uhr.bmp", PictureBytes()));
  store.PutString("Desktopuhr", "Hintergrund_use", "1");
  store.PutString("Flock", "cnt", "25");
  store.PutString("Flock", "time", "45");
  store.PutString("Ticker", "Url", "#dabc");

  auto dialog = std::make_unique<package::PackageDialog>(sys::Settings());
  dialog->SetOpenFolder(false);
  // A failed ASSERT_TRUE leaves only this function; the calling test goes on unless it checks for
  // the failure.
  ASSERT_TRUE(dialog->CreateModeless(nullptr));
  testsupport::Pump(30);
  dialog->SetProgramFile(testsupport::ProgramUnderTest());
  // The edits are what the sender typed; they go into the store as the dialog's "Weiter" keeps them.
  ::SetDlgItemTextA(dialog->Hwnd(), 1002, name);
  ::SetDlgItemTextA(dialog->Hwnd(), 1001, homepage);
  store.PutString("FüerFreunde", "s1", name);
  store.PutString("FüerFreunde", "s2", homepage);
  ASSERT_TRUE(dialog->CollectPackage("", false));
  // The path is asked of the dialog, so it is put together before the dialog is released.
  const std::string built = dialog->TemporaryFolderPath() + "Glimmerfall.exe";
  dialog.reset();
  ::DeleteFileA(sfx.c_str());
  // MoveFileA fails when the target exists, which is why an older `sfx` is deleted first.
  ASSERT_TRUE(::MoveFileA(built.c_str(), sfx.c_str()));
  package::ForgetPayloadOffset();
}

std::unique_ptr<package::PackageDialog> RunInstallerCopyWelcome(const std::string& sfx,
                                                                const std::function<void()>& whileOpen) {
  // Taken here because inside the watcher GetCurrentThreadId would name the watcher itself.
  const DWORD thread = ::GetCurrentThreadId();
  std::atomic<bool> stop{false};
  // Started before CreateModeless, so that a dialog opened during that call can be answered while
  // this thread is still inside it.
  std::thread watcher([&] {
    while (!stop) {
      HWND found = nullptr;
      ::EnumThreadWindows(
          thread,
          [](HWND w, LPARAM p) -> BOOL {
            char title[64] = {};
            ::GetWindowTextA(w, title, sizeof title);
            if (::IsWindowVisible(w) && std::string(title) == "Quick Install Glimmerfall") {
              *reinterpret_cast<HWND*>(p) = w;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&found));
      if (found) {
        // The callback runs to its end before the cancel is posted, so the dialog is still open
        // for it; it runs on the watcher's thread. The watcher then returns, having answered one
        // dialog.
        if (whileOpen) whileOpen();
        ::PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      ::Sleep(20);
    }
  });
  package::SetPackageMode(true);
  auto dialog = std::make_unique<package::PackageDialog>(sys::Settings());
  dialog->SetPackagePath(sfx);
  dialog->CreateModeless(nullptr);
  MSG quit;
  // The filter takes out WM_QUIT alone and leaves other messages queued; a quit left behind would
  // end a later message loop of this thread.
  while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  // Ends the watcher even if the dialog never appeared. It refers to locals of this function, so
  // it must be joined before they go.
  stop = true;
  watcher.join();
  package::SetPackageMode(false);
  sys::Settings().UseReadFile(false, "");
  package::ForgetPayloadOffset();
  return dialog;
}

MessageBoxAnswerer::MessageBoxAnswerer(int button) : button_(button) {
  ::InitializeCriticalSection(&lock_);
  // The watcher looks at the windows of the constructing thread, so the object belongs on the
  // thread that will show the boxes. The lock is set up before the watcher starts, as Watch uses
  // it.
  const DWORD thread = ::GetCurrentThreadId();
  watcher_ = std::thread([this, thread] { Watch(thread); });
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  // The order matters: the watcher may still enter the lock until join returns, so the lock is
  // deleted last.
  stop_ = true;
  watcher_.join();
  ::DeleteCriticalSection(&lock_);
}

std::vector<std::string> MessageBoxAnswerer::Texts() const {
  ::EnterCriticalSection(&lock_);
  std::vector<std::string> copy = texts_;
  ::LeaveCriticalSection(&lock_);
  return copy;
}

// Polls about every 20 ms until stopped and answers box after box. After a press it waits up to
// about two seconds for that box to vanish; otherwise the same box could be recorded twice.
void MessageBoxAnswerer::Watch(DWORD thread) {
  struct Search {
    HWND box = nullptr;
  };
  while (!stop_) {
    Search search;
    ::EnumThreadWindows(
        thread,
        [](HWND w, LPARAM p) -> BOOL {
          char cls[32] = {};
          ::GetClassNameA(w, cls, sizeof cls);
          // A message box: a dialog with the static text 0xFFFF.
          if (::IsWindowVisible(w) && lstrcmpA(cls, "#32770") == 0 && ::GetDlgItem(w, 0xFFFF)) {
            reinterpret_cast<Search*>(p)->box = w;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.box) {
      char text[4096] = {};
      ::GetDlgItemTextA(search.box, 0xFFFF, text, sizeof text);
      ::EnterCriticalSection(&lock_);
      // Kept before the button press is posted, so the text is already there when the call that
      // showed the box returns.
      texts_.push_back(text);
      ::LeaveCriticalSection(&lock_);
      ::PostMessageA(search.box, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED),
                     reinterpret_cast<LPARAM>(::GetDlgItem(search.box, button_)));
      // Wait for that box to go before looking again.
      for (int i = 0; i < 200 && ::IsWindow(search.box) && !stop_; ++i) ::Sleep(10);
    }
    ::Sleep(20);
  }
}

}  // namespace packagetest
