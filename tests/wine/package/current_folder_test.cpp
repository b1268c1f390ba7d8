// The process-wide current folder belongs to the running program (a news load writes "Temp\..."
// relative to it at any time): the package dialog and the welcome dialog leave it alone, while
// they are open and after they have gone.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "package/package_dialog.h"
#include "package/package_files.h"
#include "package/package_start.h"
#include "support/package_support.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "system/settings_store.h"

namespace {

std::string CurrentFolder() {
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  return folder;
}

// Cancels the install dialog the installer copy's welcome opens on this thread.
class InstallDialogCanceller {
 public:
  InstallDialogCanceller() : thread_(::GetCurrentThreadId()), watcher_([this] { Watch(); }) {}
  ~InstallDialogCanceller() {
    stop_ = true;
    watcher_.join();
  }
  std::string FolderSeen() const { return seen_; }

 private:
  void Watch() {
    while (!stop_) {
      HWND found = nullptr;
      ::EnumThreadWindows(
          thread_,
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
        seen_ = CurrentFolder();  // while the welcome dialog is open
        ::PostMessageA(found, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      ::Sleep(20);
    }
  }
  DWORD thread_;
  std::atomic<bool> stop_{false};
  std::string seen_;
  std::thread watcher_;
};

TEST(CurrentFolder, PackageDialogLeavesIt) {
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("cwd_send");
  sys::Settings().PutInt("BSS", "Bilder", 1);
  sys::Settings().PutString("BS", "Bild0", folder.Write("p.bmp", packagetest::PictureBytes()));
  const std::string before = CurrentFolder();
  auto dialog = std::make_unique<package::PackageDialog>();
  dialog->SetOpenFolder(false);
  ASSERT_TRUE(dialog->CreateModeless(nullptr));
  testsupport::Pump(30);
  EXPECT_EQ(CurrentFolder(), before);
  dialog.reset();
  EXPECT_EQ(CurrentFolder(), before);
}

TEST(CurrentFolder, WelcomeDialogLeavesIt) {
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("cwd_welcome");
  const std::string sfx = folder.Path() + "\\Gruss_SFX.exe";
  packagetest::BuildPackage(folder, sfx);
  if (HasFatalFailure()) return;
  testsupport::SettingsSandbox receiver;

  const std::string before = CurrentFolder();
  package::SetPackageMode(true);
  std::string during;
  {
    InstallDialogCanceller cancel;
    auto dialog = std::make_unique<package::PackageDialog>();
    dialog->SetPackagePath(sfx);  // the installer copy: welcome, then the install dialog
    dialog->CreateModeless(nullptr);
    // The welcome ends the program after the install dialog; this test goes on.
    MSG quit;
    while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    during = cancel.FolderSeen();
    // The clock preview takes its background from the temporary folder, where it was extracted.
    const std::string background = dialog->TemporaryFolderPath() + "Angepasst\\Bilder\\uhr.bmp";
    EXPECT_EQ(dialog->ClockPreview().EffectivePath(0), background);
    EXPECT_TRUE(packagetest::FileExists(background));
  }
  package::SetPackageMode(false);
  sys::Settings().UseReadFile(false, "");
  package::ForgetPayloadOffset();
  EXPECT_EQ(during, before);
  EXPECT_EQ(CurrentFolder(), before);
}

}  // namespace
