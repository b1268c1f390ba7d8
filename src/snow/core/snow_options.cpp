/*
 * Copies the desktop snow's settings between SnowOptions and the store through the header's rows,
 * so Load and Save must cover the same fields.
 */
#include "snow/core/snow_options.h"

namespace snow {

void SnowOptions::Load(sys::SettingsValues& store) {
  count = store.Get(kCountSetting);
  speed = store.Get(kSpeedSetting);
  // Nonzero reads as on; Save writes such a flag back as 1.
  topmost = store.Get(kTopmostSetting) != 0;
  // Stays a number, unlike the flags, because 2 stands for the random waves.
  run = store.Get(kRunSetting);
  runName = store.Get(kRunNameSetting);
  motionName = store.Get(kMotionNameSetting);
  deactivationModeName = store.Get(kDeactivationModeNameSetting);
  deactivationSecondsName = store.Get(kDeactivationSecondsSetting);
  fullScreenPause = store.Get(kFullScreenPauseSetting) != 0;
  settle = store.Get(kSettleSetting) != 0;
}

void SnowOptions::Save(sys::SettingsValues& store) const {
  store.Put(kCountSetting, count);
  store.Put(kSpeedSetting, speed);
  store.Put(kTopmostSetting, topmost ? 1 : 0);
  store.Put(kRunSetting, run);
  store.Put(kRunNameSetting, runName);
  store.Put(kMotionNameSetting, motionName);
  store.Put(kDeactivationModeNameSetting, deactivationModeName);
  store.Put(kDeactivationSecondsSetting, deactivationSecondsName);
  store.Put(kFullScreenPauseSetting, fullScreenPause ? 1 : 0);
  store.Put(kSettleSetting, settle ? 1 : 0);
}

}  // namespace snow
