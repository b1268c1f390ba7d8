// The running desktop clock: the DesktopClock with its "Desktopuhr zeigen", "Immer im
// Vordergrund" and "Fixieren" switches. It belongs to the running desktop and outlives the
// clock page, which only shows its state and hands the user's changes to it.
#pragma once
#include "clock/desktop_clock.h"
#include "system/settings_store.h"

namespace clk {

// Told when the clock is shown or hidden from outside the page (the tray).
class ClockRuntimeObserver {
 public:
  virtual void OnClockShownChanged(bool shown) = 0;

 protected:
  ~ClockRuntimeObserver() = default;
};

class ClockRuntime {
 public:
  explicit ClockRuntime(sys::SettingsStore& settings) : settings_(settings), clock_(settings) {}
  ClockRuntime(const ClockRuntime&) = delete;
  ClockRuntime& operator=(const ClockRuntime&) = delete;

  // From the stored settings: the switches, the clock's options and, when it is to be shown,
  // its window.
  void Start();

  // Each stores its value; showing makes the window when there is none yet.
  void SetShown(bool on);
  void SetTopmost(bool on);
  void SetFixed(bool on);
  bool Shown() const { return show_; }
  bool Topmost() const { return top_; }
  bool Fixed() const { return fix_; }

  DesktopClock& Clock() { return clock_; }
  // One at a time (the clock page); null to let go.
  void SetObserver(ClockRuntimeObserver* observer) { observer_ = observer; }

 private:
  void ApplyShowAndTop(bool starting);

  sys::SettingsStore& settings_;
  DesktopClock clock_;
  ClockRuntimeObserver* observer_ = nullptr;
  bool show_ = false;
  bool top_ = true;
  bool fix_ = false;
};

}  // namespace clk
