// The package dialog (template 254). In sending mode the user names the package, sees the
// pictures and the clock that will travel, and "Weiter" writes the package, its info page and
// the ZIP into the temporary folder. The same class serves the friend's side (welcome mode).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "clock/desktop_clock.h"
#include "framework/dialog.h"
#include "framework/handles.h"
#include "framework/hyperlink.h"
#include "package/collect_package.h"
#include "package/core/apply_settings.h"
#include "package/installer.h"
#include "package/core/info_page.h"
#include "package/package_files.h"
#include "screensaver/picture_window.h"

namespace package {

class PackageDialog : public fw::Dialog, public PackageInstallation {
 public:
  explicit PackageDialog(sys::SettingsStore& settings);
  ~PackageDialog() override;

  // Runs the dialog modally in sending mode.
  INT_PTR Run(HWND parent);
  // The same dialog modeless (tests drive it through the operations below).
  HWND CreateModeless(HWND parent);

  // Fills the file table and the settings; unless `collectOnly`, writes the package and (with a
  // base name) the output files. False when the user declines or a file operation fails.
  bool CollectPackage(const std::string& baseName, bool collectOnly);
  void ShowPreview(int step);
  bool ReadPackage(ReadMode mode, const std::string& wanted, const std::string& targetFolder,
                   std::vector<std::uint8_t>* memory = nullptr);

  // Tests and the installer.
  void SetOpenFolder(bool on) { openFolder_ = on; }
  void SetPackagePath(const std::string& path) { packagePath_ = path; }
  // The program file the package is built from; the running program unless set.
  void SetProgramFile(const std::string& path) { programFile_ = path; }
  const std::string& TemporaryFolderPath() const { return temporaryFolder_; }
  const PackageContents& Contents() const { return contents_; }
  PackageSettings& Settings() { return contents_.settings; }
  int PreviewIndex() const { return previewIndex_; }
  screensaver::PictureWindow& Preview() { return preview_; }
  clk::DesktopClock& ClockPreview() { return clock_; }
  InfoTexts CurrentInfoTexts() const;

  // Welcome mode (the friend's side, chosen by the process's package mode).
  bool WelcomeMode() const { return welcome_; }
  const std::string& SettingsFile() const { return settingsFile_; }
  // "Weiter zur\nInstallation": writes the program image as the installer copy, starts it with
  // " -install+" and the package's path and ends the program.
  void HandOverToInstaller();
  // The installer copy's package step: the program, the pictures and the settings below `folder`.
  PackageApplyReport ApplyPackage(const std::string& folder, bool activateScreensaver) override;
  std::vector<std::string> Leftovers() const override;

 private:
  void OnInit();
  void SetUpControls();
  void FillTexts();
  void CreateClockPreview();
  void PlacePreviews();
  void CreatePicturePreview();
  RECT GroupRect(int id) const;
  void StoreTexts();
  void OnNext();
  void OnCancel();
  bool WriteOutput(const std::string& baseName);
  std::string EditText(int id) const;
  void Finish(int code);
  void InitWelcome();
  void SetUpWelcomeControls();
  void ExtractForPreview(const std::string& path);
  void ForgetMissingRecords(const std::vector<SettingWrite>& written, const std::string& folder,
                            const PackageApplyReport& report);

  sys::SettingsStore& settings_;
  bool welcome_ = false;
  std::string settingsFile_;

  std::string packagePath_;
  std::string programFile_;
  std::string temporaryFolder_;
  clk::DesktopClock clock_;
  fw::HyperLink creatorLink_;
  fw::HyperLink makerLink_;
  int previewIndex_ = 0;
  screensaver::PictureWindow preview_;
  PackageContents contents_;
  fw::Font boldFont_;
  fw::Font noticeFont_;
  bool openFolder_ = true;
};

}  // namespace package
