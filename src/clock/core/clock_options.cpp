/*
 * Builds the setting rows that depend on a picture role and moves the option structs between
 * memory and the settings store. ClockOptions works in whichever section it is given, so several
 * clocks can share the same keys; ClockWindowOptions stays with the fixed rows of the window
 * section.
 */
#include "clock/core/clock_options.h"

#include "clock/core/skin_roles.h"
#include "system/core/system_settings.h"

namespace clk {

namespace {

// Uses the row's key and limits only: its section is replaced, and the current value takes the
// place of its default.
int Read(sys::SettingsValues& store, const sys::IntSetting& row, const std::string& section, int current) {
  return store.GetInt(section, row.key, current, row.low, row.high);
}

}  // namespace

sys::TextSetting PicturePathSetting(int role) { return {kDesktopClockSection, RoleName(role), ""}; }

sys::IntSetting PictureUseSetting(int role) {
  static const char* const kUseKeys[kRoleCount] = {"Hintergrund_use", "Ziffernblatt_use", "Uhrzeiger_use",
                                                   "Minutenzeiger_use", "Sekundenzeiger_use"};
  // A role out of range gets the bare key "_use" instead of reading past the table.
  return {kDesktopClockSection, role >= 0 && role < kRoleCount ? kUseKeys[role] : "_use", 0, -1, -1};
}

std::string PictureUseKey(int role) { return PictureUseSetting(role).key; }

std::string DownloadFlagKey(int role) { return sys::kClockPictureDownloadPrefix + std::string(RoleName(role)); }

void ClockOptions::Load(sys::SettingsValues& store, const std::string& section, bool placement) {
  if (placement) {
    centreX = Read(store, kCentreXSetting, section, centreX);
    centreY = Read(store, kCentreYSetting, section, centreY);
    width = Read(store, kWidthSetting, section, width);
    height = Read(store, kHeightSetting, section, height);
  }
  // The flag goes in as 0 or 1, and any stored number but 0 comes back as true.
  showSek = Read(store, kShowSekSetting, section, showSek) != 0;
  showZb = Read(store, kShowZbSetting, section, showZb) != 0;
  trBg = Read(store, kTrBgSetting, section, trBg);
  trZb = Read(store, kTrZbSetting, section, trZb);
}

void ClockOptions::SavePlacement(sys::SettingsValues& store, const std::string& section) const {
  store.Put(InSection(kCentreXSetting, section), centreX);
  store.Put(InSection(kCentreYSetting, section), centreY);
  store.Put(InSection(kWidthSetting, section), width);
  store.Put(InSection(kHeightSetting, section), height);
}

// The two show flags are not written here, only read in Load.
void ClockOptions::Save(sys::SettingsValues& store, const std::string& section) const {
  SavePlacement(store, section);
  store.Put(InSection(kTrBgSetting, section), trBg);
  store.Put(InSection(kTrZbSetting, section), trZb);
}

void ClockWindowOptions::Load(sys::SettingsValues& store) {
  shown = store.Get(kShownSetting) != 0;
  fixed = store.Get(kFixedSetting) != 0;
  topmost = store.Get(kTopmostSetting) != 0;
}

void ClockWindowOptions::Save(sys::SettingsValues& store) const {
  store.Put(kShownSetting, shown ? 1 : 0);
  store.Put(kFixedSetting, fixed ? 1 : 0);
  store.Put(kTopmostSetting, topmost ? 1 : 0);
}

}  // namespace clk
