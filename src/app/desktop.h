// The running desktop: the snow, the desktop clock and the ticker. Made by start-up before the
// main window and living longer than every page; the pages show and change the features
// through it, the tray and the program menu switch them here.
#pragma once
#include "clock/clock_runtime.h"
#include "framework/win32.h"
#include "snow/snow_field.h"
#include "system/settings_store.h"
#include "ticker/runtime/ticker_runtime.h"

namespace app {

class Desktop {
 public:
  explicit Desktop(sys::SettingsStore& settings) : clock_(settings), snow_(settings), ticker_(settings) {}
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Starts the clock, the snow and the ticker from the stored settings. `mainWindow` is shown
  // by the ticker bar's "&Optionen".
  void Start(HWND mainWindow);
  // Stops the snow and the news load and closes the bar (the main window is going); the clock
  // window stays until the desktop goes.
  void Stop();

  snow::SnowField& Snow() { return snow_; }
  clk::ClockRuntime& Clock() { return clock_; }
  ticker::TickerRuntime& Ticker() { return ticker_; }

  // The tray's switches.
  void SwitchSnow() { snow_.SetRunning(!snow_.IsOn()); }
  void SwitchClock() { clock_.SetShown(!clock_.Shown()); }
  void SwitchTicker() { ticker_.ShowBar(!ticker_.BarShown()); }

 private:
  // The clock is destroyed last, as it was made first.
  clk::ClockRuntime clock_;
  snow::SnowField snow_;
  ticker::TickerRuntime ticker_;
};

}  // namespace app
