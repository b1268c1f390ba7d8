// The screensaver's own flakes: the same pictures and motion as the desktop snow, moving
// inside the screensaver window and driven by a timer of that window instead of a thread.
#pragma once
#include <memory>

#include "snow/core/snow_tick.h"
#include "snow/flake.h"
#include "snow/flake_choice.h"
#include "system/settings_store.h"

namespace snow {

class ScreensaverFlakes {
 public:
  static constexpr UINT_PTR kTimerId = 100;

  explicit ScreensaverFlakes(sys::SettingsStore& settings) : settings_(settings) {}
  ~ScreensaverFlakes();
  ScreensaverFlakes(const ScreensaverFlakes&) = delete;
  ScreensaverFlakes& operator=(const ScreensaverFlakes&) = delete;

  // Reads the screensaver's rows of count, speed and flake choice and "fall_mode", shows the
  // flakes inside `window` and starts timer 100 on it.
  void Start(HWND window);
  // For the window's WM_TIMER: true when the timer was this one (the flakes stepped).
  bool OnTimer(UINT_PTR id);
  void Stop();

  int Count() const { return count_; }
  Flake* FlakeAt(int i) { return flakes_ ? &flakes_[i] : nullptr; }

 private:
  sys::SettingsStore& settings_;
  HWND window_ = nullptr;
  std::unique_ptr<Flake[]> flakes_;
  FlakeChoice choice_;
  int count_ = 10;
  int speed_ = 20;
  int mode_ = 0;
};

}  // namespace snow
