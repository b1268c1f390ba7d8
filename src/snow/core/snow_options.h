// Every stored setting of the snow, in section "Flock": the one table that the snow page, the
// snow field, the flake choice and the screensaver's flakes read and write through.
#pragma once
#include <string>

#include "snow/core/flake_names.h"
#include "system/core/setting_rows.h"
#include "system/core/settings_values.h"

namespace snow {

inline constexpr char kSnowSection[] = "Flock";

inline constexpr sys::IntSetting kCountSetting{kSnowSection, "cnt", 15, 3, 100};
inline constexpr sys::IntSetting kSpeedSetting{kSnowSection, "time", 20, 10, 100};
inline constexpr sys::IntSetting kTopmostSetting{kSnowSection, "Top", 1, -1, -1};
inline constexpr sys::IntSetting kRunSetting{kSnowSection, "run", 1, 0, 2};
inline constexpr sys::TextSetting kRunNameSetting{kSnowSection, "run_str", "An"};
inline constexpr sys::IntSetting kMotionModeSetting{kSnowSection, "fall_mode", 0, -1, -1};
inline constexpr sys::TextSetting kMotionNameSetting{kSnowSection, "fall_mode_str", "Schneefall"};
inline constexpr sys::IntSetting kDeactivationModeSetting{kSnowSection, "deak_mode", 0, -1, -1};
inline constexpr sys::TextSetting kDeactivationModeNameSetting{kSnowSection, "deak_mode_str", ""};
inline constexpr sys::TextSetting kDeactivationSecondsSetting{kSnowSection, "deak_mode_sek", "15 "};
inline constexpr sys::TextSetting kFlakeSetting{kSnowSection, "FLC_NEU", kFallbackFlake};
// The screensaver's flakes read the same choice with a default of their own.
inline constexpr sys::TextSetting kScreensaverFlakeSetting{kSnowSection, "FLC_NEU", "Glaskugel (24)"};
inline constexpr sys::TextSetting kFlakeFileSetting{kSnowSection, "Datei", ""};
// Flakes on a monitor that a full-screen program covers are hidden while it does.
inline constexpr sys::IntSetting kFullScreenPauseSetting{kSnowSection, "vollbild_pause", 1, -1, -1};
// "Schnee bleibt liegen": flakes settle on window edges and the bottom of the screen; off
// unless chosen, so that the snow looks as it always did.
inline constexpr sys::IntSetting kSettleSetting{kSnowSection, "liegen", 0, -1, -1};
// The screensaver's flakes read count and speed with defaults of their own and no bounds.
inline constexpr sys::IntSetting kScreensaverCountSetting{kSnowSection, "cnt", 10, -1, -1};
inline constexpr sys::IntSetting kScreensaverSpeedSetting{kSnowSection, "time", 20, -1, -1};

// What the desktop snow starts from. The page and the field change one value at a time through
// the rows above; Load and Save take or write them all.
struct SnowOptions {
  int count = kCountSetting.def;
  int speed = kSpeedSetting.def;
  bool topmost = kTopmostSetting.def != 0;
  int run = kRunSetting.def;
  std::string runName = kRunNameSetting.def;
  std::string motionName = kMotionNameSetting.def;
  std::string deactivationModeName = kDeactivationModeNameSetting.def;
  std::string deactivationSecondsName = kDeactivationSecondsSetting.def;
  bool fullScreenPause = kFullScreenPauseSetting.def != 0;
  bool settle = kSettleSetting.def != 0;

  void Load(sys::SettingsValues& store);
  void Save(sys::SettingsValues& store) const;
};

}  // namespace snow
