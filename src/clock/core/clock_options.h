// Every stored setting of the desktop clock: its own section "Desktopuhr" (placement, shown
// parts, transparencies, pictures), the window section "Uhr" (shown, click-through, on top),
// the drawn face's "UHR" (hands, overlay placement) and the page's key in "List". The clock
// page and the clock read and write through these rows only.
#pragma once
#include <string>

#include "system/core/setting_rows.h"
#include "system/core/settings_values.h"

namespace clk {

inline constexpr char kDesktopClockSection[] = "Desktopuhr";
inline constexpr char kClockWindowSection[] = "Uhr";
inline constexpr char kFaceSection[] = "UHR";
// The screensaver's list section, which holds a key of the clock page too.
inline constexpr char kListSection[] = "List";

// In a clock's section: "Desktopuhr" for the desktop clock; other clocks use the same keys in a
// section of their own (see InSection).
inline constexpr sys::IntSetting kCentreXSetting{kDesktopClockSection, "x", -1, -1, -1};
inline constexpr sys::IntSetting kCentreYSetting{kDesktopClockSection, "y", -1, -1, -1};
inline constexpr sys::IntSetting kWidthSetting{kDesktopClockSection, "cx", 192, -1, -1};
inline constexpr sys::IntSetting kHeightSetting{kDesktopClockSection, "cy", 192, -1, -1};
inline constexpr sys::IntSetting kShowSekSetting{kDesktopClockSection, "show_sek", 1, -1, -1};
inline constexpr sys::IntSetting kShowZbSetting{kDesktopClockSection, "show_zb", 1, -1, -1};
inline constexpr sys::IntSetting kTrBgSetting{kDesktopClockSection, "TR_BG", 255, -1, -1};
inline constexpr sys::IntSetting kTrZbSetting{kDesktopClockSection, "TR_ZB", 255, -1, -1};
// The page's sliders.
inline constexpr int kTransparencyLow = 15;
inline constexpr int kTransparencyHigh = 255;
inline constexpr int kSizeLow = 64;
inline constexpr int kSizeHigh = 512;

inline constexpr sys::IntSetting kShownSetting{kClockWindowSection, "Show", 0, -1, -1};
inline constexpr sys::IntSetting kFixedSetting{kClockWindowSection, "fix", 0, -1, -1};
inline constexpr sys::IntSetting kTopmostSetting{kClockWindowSection, "Top", 1, -1, -1};

// The drawn face: hand colour and shadow, and the overlay's centre and size as packed pairs
// (low word x or width, high word y or height; 0 for the centre: not placed yet).
inline constexpr sys::IntSetting kHandColourSetting{kFaceSection, "ZeigerFarbe", 0xFFFFFF, -1, -1};
inline constexpr sys::IntSetting kHandShadowSetting{kFaceSection, "Scatten", 1, -1, -1};
inline constexpr sys::IntSetting kFaceSizeSetting{kFaceSection, "CX", 250 | (250 << 16), -1, -1};
inline constexpr sys::IntSetting kFaceCentreSetting{kFaceSection, "Pos", 0, -1, -1};

// The filter chosen last in the page's picture dialog.
inline constexpr sys::IntSetting kExportIndexSetting{kListSection, "ExportIndex", 1, -1, -1};

// A row of a clock's section moved to `section` (which must outlive the row).
inline sys::IntSetting InSection(const sys::IntSetting& row, const std::string& section) {
  return sys::IntSetting{section.c_str(), row.key, row.def, row.low, row.high};
}
inline sys::TextSetting InSection(const sys::TextSetting& row, const std::string& section) {
  return sys::TextSetting{section.c_str(), row.key, row.def};
}

// Per picture role, in a clock's section: the path under the role's name, and "<name>_use".
sys::TextSetting PicturePathSetting(int role);
sys::IntSetting PictureUseSetting(int role);
std::string PictureUseKey(int role);
// A downloaded picture for the role: its flag in "Download" ("Desktopuhr " + role name) and
// its path in "DownloadPath" (the role name).
std::string DownloadFlagKey(int role);

// What a clock keeps in its section. Load keeps the current value of every key not stored.
struct ClockOptions {
  int centreX = kCentreXSetting.def;
  int centreY = kCentreYSetting.def;
  int width = kWidthSetting.def;
  int height = kHeightSetting.def;
  bool showSek = kShowSekSetting.def != 0;
  bool showZb = kShowZbSetting.def != 0;
  int trBg = kTrBgSetting.def;
  int trZb = kTrZbSetting.def;

  // Without `placement` the centre and size stay as they are.
  void Load(sys::SettingsValues& store, const std::string& section, bool placement);
  // Centre and size only.
  void SavePlacement(sys::SettingsValues& store, const std::string& section) const;
  // Centre, size and both transparencies: what the clock writes when it goes.
  void Save(sys::SettingsValues& store, const std::string& section) const;
};

// The desktop clock's window, in "Uhr".
struct ClockWindowOptions {
  bool shown = kShownSetting.def != 0;
  bool fixed = kFixedSetting.def != 0;
  bool topmost = kTopmostSetting.def != 0;

  void Load(sys::SettingsValues& store);
  void Save(sys::SettingsValues& store) const;
};

}  // namespace clk
