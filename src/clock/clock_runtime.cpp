/*
 * Holds the shown, topmost and fixed switches and applies them to the clock it owns. Start reads
 * them before anything is created; later changes to showing and topmost go through
 * ApplyShowAndTop, which makes the window on first need and stores both.
 */
#include "clock/clock_runtime.h"

#include "clock/core/clock_options.h"
#include "clock/core/skin_roles.h"
#include "system/settings_store.h"

namespace clk {

void ClockRuntime::Start() {
  sys::SettingsStore& settings = settings_;
  ClockWindowOptions window;
  window.Load(settings.Values());
  show_ = window.shown;
  fix_ = window.fixed;
  top_ = window.topmost;

  clock_.SetSection(kDesktopClockSection);
  if (!clock_.Hwnd()) clock_.ReadStoredOptions();
  ApplyShowAndTop(true);
  clock_.SetFixed(fix_);
  for (int r = 0; r < kRoleCount; ++r)
    clock_.SetUse(r, settings.GetOr(PictureUseSetting(r), clock_.Use(r)));
}

void ClockRuntime::SetShown(bool on) {
  show_ = on;
  ApplyShowAndTop(false);
  if (observer_) observer_->OnClockShownChanged(on);
}

void ClockRuntime::SetTopmost(bool on) {
  top_ = on;
  ApplyShowAndTop(false);
}

void ClockRuntime::SetFixed(bool on) {
  fix_ = on;
  clock_.SetFixed(on);
}

// Only Start passes true for starting: it calls SetFixed itself right afterwards, so the call in
// here would be a repeat.
void ClockRuntime::ApplyShowAndTop(bool starting) {
  if (show_ && !clock_.Hwnd()) {
    clock_.CreateClockWindow(nullptr);
    clock_.ResetCaches();
    // A clock made after the start must let clicks through as well.
    if (fix_ && !starting) clock_.SetFixed(true);
  }
  clock_.ShowClock(show_, top_);
  settings_.Put(kTopmostSetting, top_ ? 1 : 0);
  settings_.Put(kShownSetting, show_ ? 1 : 0);
}

}  // namespace clk
