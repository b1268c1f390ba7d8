/*
 * Runs flakes inside a screensaver window from Start to Stop, moved by that window's timer
 * messages. Start reads the settings once and builds new flakes, so changed settings show only
 * after another Start. It calls Stop first, which makes a repeated Start start over.
 */
#include "snow/screensaver_flakes.h"

#include "snow/core/snow_options.h"
#include "system/settings_store.h"

namespace snow {

ScreensaverFlakes::~ScreensaverFlakes() { Stop(); }

void ScreensaverFlakes::Start(HWND window) {
  Stop();
  count_ = settings_.Get(kScreensaverCountSetting);
  speed_ = settings_.Get(kScreensaverSpeedSetting);
  mode_ = settings_.Get(kMotionModeSetting);
  choice_ = LoadFlakeChoice(settings_, kScreensaverFlakeSetting);
  window_ = window;

  const bool fileFits = ChosenFileFits(choice_);  // checked once for all flakes

  flakes_.reset(new Flake[kFlakeSlots]);
  for (int i = 0; i < kFlakesUsed; ++i) {
    Flake& f = flakes_[i];
    f.SetBoundsWindow(window);
    if (i < count_) {
      f.SetVisible(true);
      ApplyCheckedChoice(flakes_.get(), i, i + 1, choice_, fileFits);
    } else {
      f.SetVisible(false);
    }
  }
  for (int i = 0; i < kFlakesUsed; ++i) {
    Flake& f = flakes_[i];
    f.Init(mode_);
    if (f.Hwnd()) ::SetWindowPos(f.Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  ::SetTimer(window_, kTimerId, 20, nullptr);
}

bool ScreensaverFlakes::OnTimer(UINT_PTR id) {
  // A timer message already queued can still arrive after Stop, when the flakes are gone.
  if (id != kTimerId || !flakes_) return false;
  // The default speed of 20 gives a factor of 0.5.
  const double factor = speed_ * 0.025;
  for (int i = 0; i < kFlakesUsed && i < count_; ++i)
    if (flakes_[i].Hwnd()) flakes_[i].Step(factor);
  ::SetTimer(window_, kTimerId, 10, nullptr);
  return true;
}

void ScreensaverFlakes::Stop() {
  // The window may have been destroyed before Stop runs.
  if (window_ && ::IsWindow(window_)) ::KillTimer(window_, kTimerId);
  window_ = nullptr;
  flakes_.reset();
}

}  // namespace snow
