// Welcome mode of the package dialog: the friend's side of a package and its installer copy.
#include <cstdio>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "framework/core/file_handle.h"
#include "framework/worker_thread.h"
#include "package/core/apply_settings.h"
#include "package/core/carried_settings.h"
#include "package/core/package_settings.h"
#include "package/core/reserved_words.h"
#include "package/installer.h"
#include "package/package_dialog.h"
#include "package/package_output.h"
#include "res/package_ids.h"
#include "screensaver/screensaver_install.h"
#include "system/process_state.h"
#include "system/program_name.h"
#include "system/core/settings_batch.h"
#include "system/settings_store.h"
#include "text/core/trim.h"
#include "text/core/web_address.h"

namespace package {

namespace {

constexpr const char* kNoName = "Mr. Noname";
constexpr const char* kSettingsRecord = "Angepasste.ini";

std::string& Value(PackageSettings& settings, const sys::TextSetting& row) { return settings[row.section][row.key]; }

bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t count) {
  fw::File f(path, "wb");
  if (!f) return false;
  const bool ok = count == 0 || std::fwrite(bytes, 1, count, f.Get()) == count;
  return f.Close() && ok;
}

// The installer's screensaver step for the program copy, once per package read.
class CopyAsScreensaver final : public ProgramImageStep {
 public:
  explicit CopyAsScreensaver(bool activate) : activate_(activate) {}
  void BeforeProgramImage(const std::string& path) override {
    if (done_) return;
    done_ = true;
    screensaver::InstallScreensaverFile(path, activate_);
  }

 private:
  bool activate_;
  bool done_ = false;
};

}  // namespace

void PackageDialog::SetUpWelcomeControls() {
  SetItemText(IDOK, "Weiter zur\nInstallation");
  SetItemText(IDT_PACKAGE_CREATE_OWN, "! Zeig auch du dich kreativ und erstell eine Eigene !");
  ::ShowWindow(Item(IDT_PACKAGE_CREATE_OWN), SW_SHOW);
  SetItemText(IDT_PACKAGE_NAME_LABEL, "Erstellt von :");
  SetItemText(IDT_PACKAGE_HOMEPAGE_LABEL, "Homepage:");
  for (int id : {IDE_PACKAGE_NAME, IDE_PACKAGE_HOMEPAGE, IDE_PACKAGE_THEME, IDE_PACKAGE_MESSAGE, IDE_PACKAGE_TICKER})
    ::SendMessageA(Item(id), EM_SETREADONLY, TRUE, 0);
}

void PackageDialog::InitWelcome() {
  SetUpWelcomeControls();
  ReadPackage(ReadMode::ProbeOnly, "", temporaryFolder_);

  std::vector<std::uint8_t> record;
  ReadPackage(ReadMode::OneToMemory, kSettingsRecord, "", &record);
  const std::string settingsText(record.begin(), record.end());
  PackageSettings& settings = contents_.settings;
  ParseSettingsText(settingsText, settings);

  // From here on everything that reads settings (the clock preview too) sees the package's. The
  // clock images are named as extracted into the temporary folder: the clock would otherwise
  // look for the package names in the current folder, which stays the program's.
  PackageSettings shown = settings;
  for (auto& [key, value] : shown[clk::kDesktopClockSection])
    if (value.size() > 5) value = CollapseBackslashes(temporaryFolder_ + "\\" + value, true);
  const std::string shownText = FormatSettingsText(shown);
  settingsFile_ = CollapseBackslashes(temporaryFolder_ + "\\" + kSettingsRecord, true);
  WriteWholeFile(settingsFile_, shownText.data(), shownText.size());
  settings_.UseReadFile(true, settingsFile_);

  std::string name = MaskReservedWords(Value(settings, kReceivedNameSetting));
  if (name.size() < 3) name = kNoName;
  std::string homepage = MaskReservedWords(FromStoredLine(Value(settings, kReceivedHomepageSetting)));
  const std::string theme = FromStoredLine(Value(settings, kReceivedThemeSetting));
  const std::string message = FromStoredLine(Value(settings, kReceivedMessageSetting));
  std::string ticker = MaskReservedWords(Value(settings, kReceivedTickerSetting));
  // The installed copy gets the masked texts.
  Value(settings, kReceivedNameSetting) = name;
  Value(settings, kReceivedHomepageSetting) = ToStoredLine(homepage);
  Value(settings, kReceivedTickerSetting) = ticker;
  if (ticker.rfind("#d", 0) == 0) ticker.clear();

  // Only a web address becomes a link; anything else stays text in the read-only edit.
  const std::string address = text::Trim(homepage);
  if (text::IsWebAddress(address)) {
    homepage = address;
    ::ShowWindow(Item(IDE_PACKAGE_HOMEPAGE), SW_HIDE);
    creatorLink_.SetLabel(address);
    creatorLink_.SetTarget(address);
    ::ShowWindow(Item(IDK_PACKAGE_CREATOR), SW_SHOW);
  }
  SetItemText(IDE_PACKAGE_NAME, name);
  SetItemText(IDE_PACKAGE_HOMEPAGE, homepage);
  SetItemText(IDE_PACKAGE_THEME, theme);
  SetItemText(IDE_PACKAGE_MESSAGE, message);
  SetItemText(IDE_PACKAGE_TICKER, ticker);

  // Pictures come out of the package when the preview shows them; clock images at once, since
  // the clock preview reads them as it starts.
  contents_.files.clear();
  for (const auto& [key, packageName] : settings[screensaver::kPictureSection])
    contents_.files[key] = CollapseBackslashes(temporaryFolder_ + "\\" + packageName, true);
  for (const auto& [key, value] : settings[clk::kDesktopClockSection]) {
    if (value.size() <= 5) continue;
    ReadPackage(ReadMode::OneToFolder, value, temporaryFolder_);
    contents_.files[key] = CollapseBackslashes(temporaryFolder_ + "\\" + value, true);
  }

  CreatePicturePreview();
  CreateClockPreview();
  PlacePreviews();
  ShowPreview(0);

  if (packagePath_.size() > 9) {
    // The installer copy: straight into the install dialog, then the program ends.
    RunInstallDialog(this);
    preview_.Destroy();
    ::PostQuitMessage(-1);
    Finish(IDCANCEL);
  }
}

void PackageDialog::ExtractForPreview(const std::string& path) {
  // The temporary folder ends with its "\", and the table's paths have doubled ones collapsed.
  const std::string prefix = CollapseBackslashes(temporaryFolder_ + "\\", true);
  if (path.compare(0, prefix.size(), prefix) != 0) return;
  ReadPackage(ReadMode::OneToFolder, path.substr(prefix.size()), temporaryFolder_);
}

void PackageDialog::HandOverToInstaller() {
  ReadPackage(ReadMode::ProbeOnly, "", temporaryFolder_);
  const std::string own = sys::ProgramPath();
  const std::string copy = CollapseBackslashes(temporaryFolder_ + "\\" + sys::ProgramName() + "_install.exe", true);
  if (const auto offset = KnownPayloadOffset(); offset && *offset > 27) {
    const std::uint64_t size = *offset - 27;
    std::vector<char> image(static_cast<std::size_t>(size));
    const bool read = [&] {
      const fw::File in(own, "rb");
      return in && std::fread(image.data(), 1, image.size(), in.Get()) == image.size();
    }();
    if (read) {
      ::SetFileAttributesA(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileA(copy.c_str());
      if (!WriteWholeFile(copy, image.data(), image.size())) ::DeleteFileA(copy.c_str());
    }
  }
  const std::string parameters = " -install+" + own;
  ::ShellExecuteA(hwnd_, "open", copy.c_str(), parameters.c_str(), nullptr, SW_RESTORE);
  preview_.Destroy();
  ::PostQuitMessage(-34);
  Finish(IDCANCEL);
}

PackageApplyReport PackageDialog::ApplyPackage(const std::string& folder, bool activateScreensaver) {
  const std::string F = NormaliseInstallPath(folder);
  sys::SettingsStore& store = settings_;
  store.UseReadFile(false, "");
  // The settings (several hundred values, each a registry call, the mirror once per section)
  // are written while the files are extracted; neither needs the other.
  const std::vector<SettingWrite> writes = PlanPackageSettings(contents_.settings, F);
  auto writeSettings = [&store, &writes] {
    sys::SettingsBatch batch(store.Values());
    for (const SettingWrite& w : writes) batch.PutString(w.section, w.key, w.value);
    batch.Commit();
  };
  fw::WorkerThread settingsWriter;
  if (!settingsWriter.Start([&](fw::WorkerThread&) { writeSettings(); })) writeSettings();
  CopyAsScreensaver screensaverStep(activateScreensaver);
  const PackageReadResult read =
      package::ReadPackage(PackageSource{packagePath_}, ReadMode::AllWithProgram, "", F, nullptr, &screensaverStep);
  settingsWriter.AwaitAnsweringSent();
  PackageApplyReport report;
  report.read = read.opened && read.payload;
  report.packagePath = packagePath_.size() > 9 ? packagePath_ : sys::ProgramPath();
  report.unwritten = read.unwritten;
  if (!report.Whole()) ForgetMissingRecords(writes, F, report);
  return report;
}

void PackageDialog::ForgetMissingRecords(const std::vector<SettingWrite>& written, const std::string& folder,
                                         const PackageApplyReport& report) {
  // The settings went out beside the extraction: what points at a record that is not there is
  // written again without it, and a key only the first writing had (a picture's place in the
  // list) goes.
  const std::set<std::string> lost(report.unwritten.begin(), report.unwritten.end());
  const bool read = report.read;
  const std::vector<SettingWrite> corrected = PlanPackageSettings(
      contents_.settings, folder, [&](const std::string& name) { return read && lost.count(name) == 0; });
  sys::SettingsStore& store = settings_;
  std::set<std::pair<std::string, std::string>> kept;
  sys::SettingsBatch batch(store.Values());
  for (const SettingWrite& w : corrected) {
    batch.PutString(w.section, w.key, w.value);
    kept.insert({w.section, w.key});
  }
  batch.Commit();
  for (const SettingWrite& w : written)
    if (kept.count({w.section, w.key}) == 0) store.DeleteValue(w.section, w.key);
}

std::vector<std::string> PackageDialog::Leftovers() const {
  std::vector<std::string> files;
  // Only the copy the hand-over made: a program started with "-install+" from elsewhere is
  // the user's own file.
  const std::string copy = CollapseBackslashes(temporaryFolder_ + "\\" + sys::ProgramName() + "_install.exe", true);
  if (::lstrcmpiA(copy.c_str(), sys::ProgramPath().c_str()) == 0) files.push_back(copy);
  if (!settingsFile_.empty()) files.push_back(settingsFile_);
  return files;
}

}  // namespace package
