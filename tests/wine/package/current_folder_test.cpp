// The process-wide current folder belongs to the running program (a news load writes "Temp\..."
// relative to it at any time): the package dialog and the welcome dialog leave it alone, while
// they are open and after they have gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "package/package_dialog.h"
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

TEST(CurrentFolder, PackageDialogLeavesIt) {
  testsupport::SettingsSandbox sandbox;
  packagetest::ScratchFolder folder("cwd_send");
  sys::Settings().PutInt("BSS", "Bilder", 1);
  sys::Settings().PutString("BS", "Bild0", folder.Write("p.bmp", packagetest::PictureBytes()));
  const std::string before = CurrentFolder();
  auto dialog = std::make_unique<package::PackageDialog>(sys::Settings());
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
  std::string during;
  auto dialog = packagetest::RunInstallerCopyWelcome(sfx, [&] { during = CurrentFolder(); });
  // The clock preview takes its background from the temporary folder, where it was extracted.
  const std::string background = dialog->TemporaryFolderPath() + "Angepasst\\Bilder\\uhr.bmp";
  EXPECT_EQ(dialog->ClockPreview().EffectivePath(0), background);
  EXPECT_TRUE(packagetest::FileExists(background));
  EXPECT_EQ(during, before);
  EXPECT_EQ(CurrentFolder(), before);
}

}  // namespace
