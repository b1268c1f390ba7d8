// The desktop snow: up to 100 flake windows over the desktop, the user's choices for them,
// and the worker thread that moves them about forty times a second and pauses them on user
// activity.
//
// Shared state: the worker and the UI thread share the field's settings and counters
// (FieldState) and the flakes' motion. One guard covers FieldState and is never held across a
// window call. The flakes' motion is changed by the UI thread only while it "holds" the
// flakes (a count taken under the guard, see FlakeHold); the worker leaves the flakes alone
// for a tick then, so the UI thread can make its window calls without the guard. The
// worker's own window work (moves, showing, hiding, the countdown) is handed to the UI thread
// in one message per tick and carried out there while the worker waits.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "framework/message_window.h"
#include "framework/worker_thread.h"
#include "snow/core/snow_tick.h"
#include "snow/flake.h"
#include "snow/flake_choice.h"
#include "snow/full_screen_watch.h"
#include "snow/settling.h"
#include "system/settings_store.h"

namespace snow {

// Told when the snow is switched on or off from outside the page (the tray).
class SnowFieldObserver {
 public:
  virtual void OnSnowRunningChanged(bool on) = 0;

 protected:
  ~SnowFieldObserver() = default;
};

class SnowField {
 public:
  // The flake pictures chosen from files are read through `files`.
  explicit SnowField(sys::SettingsStore& settings, PictureFiles& files = RealPictureFiles());
  ~SnowField();
  SnowField(const SnowField&) = delete;
  SnowField& operator=(const SnowField&) = delete;

  // Reads the settings, creates the 100 windows, shows the first count flakes with their
  // picture, applies run and topmost and starts the worker.
  void Start();
  // The same in the three parts the snow page interleaves with its own steps.
  void ReadSettings();   // settings with their defaults and clamps
  void CreateFlakes();   // simple flakes without layered windows; 100 hidden windows
  void Run();            // count, picture, run, topmost, worker

  // Each setter stores its value.
  void SetCount(int n);
  void SetSpeed(int n);
  void SetRun(int value);
  void SetRunByName(const std::string& name);
  // Snow on ("An") or off ("Aus"), as from the tray: the integer "run" is stored (the list's
  // text is not) and the observer is told.
  void SetRunning(bool on);
  bool IsOn() const { return RunValue() > 0; }
  // One at a time (the snow page); null to let go.
  void SetObserver(SnowFieldObserver* observer) { observer_ = observer; }
  void SetMotionMode(int index);
  void SetTopmost(bool on);
  void SelectFlake(const std::string& text);
  // The "...." button: true when a file was accepted.
  bool ChooseFlakeFile(HWND page);
  void SetDeactivationMode(int index, const std::string& text);
  void SetDeactivationSeconds(const std::string& text);
  // "Bei Vollbild pausieren": while the foreground window covers a whole monitor, the flakes
  // on that monitor are hidden; off, nothing of it runs.
  void SetFullScreenPause(bool on);
  // "Schnee bleibt liegen": flakes settle on window edges and the bottom of the screen.
  void SetSettle(bool on);
  bool Settle() const { return settling_.On(); }
  // The cover windows (tests), on the UI thread.
  const Settling& Settled() const { return settling_; }
  // Where the pause countdown is written.
  void SetCountdownLabel(HWND label);
  // Moves every flake window into the topmost band again when the flakes are topmost: after
  // another window of this program took the focus (see the definition), on the UI thread.
  void RaiseIntoBand();
  // Stops the worker (messages keep flowing while it ends), then destroys the flakes.
  void Stop();

  int Count() const;
  int Speed() const;
  int RunValue() const;
  int MotionMode() const { return motionMode_; }
  bool Topmost() const { return topmost_; }
  bool LayeredUsable() const { return layered_; }
  const std::string& RunName() const { return runName_; }
  const std::string& MotionName() const { return motionName_; }
  const FlakeChoice& Choice() const { return choice_; }
  int DeactivationMode() const;
  int DeactivationSeconds() const;
  const std::string& DeactivationModeName() const { return deactivationModeName_; }
  const std::string& DeactivationSecondsName() const { return deactivationSecondsName_; }
  bool Paused() const;
  bool FullScreenPause() const;
  // Bit i: monitor i (in ReadMonitorLayout's order) is covered by a full-screen window now.
  unsigned CoveredMonitors() const;
  bool Running() const { return worker_.Running(); }
  // Ticks done since Start.
  long Ticks() const { return ticks_.load(std::memory_order_relaxed); }
  // The thread that ticks (tests look at what it does).
  DWORD WorkerThreadId() const { return worker_.Id(); }
  // Slot i of the 150 (only the first 100 are used); nullptr before CreateFlakes.
  Flake* FlakeAt(int i) { return flakes_ ? &flakes_[i] : nullptr; }

 private:
  class FlakeHold;
  struct TickSlots;

  // The worker's period while the snow falls, and while it is off (Wake ends that wait).
  static constexpr DWORD kTickMs = 25;
  static constexpr DWORD kIdleTickMs = 500;

  void WorkerBody(fw::WorkerThread& worker);
  // True when the snow is off and nothing waits for the next tick.
  bool Tick();
  // On the UI thread: the window work of one tick.
  void CarryOut(const TickPlan& plan);
  void ApplyCount(int n);
  void ShowFirst(int count, bool on);
  void ShowAll(bool on);
  // On the UI thread: the monitors as they are now, for the worker.
  void ReadMonitors();
  // WM_DISPLAYCHANGE: the monitors, and the flakes placed from the virtual screen's new corner
  // (their motion and area stay as they are).
  void OnDisplayChange();

  sys::SettingsStore& settings_;
  PictureFiles& files_;
  mutable std::mutex guard_;
  FieldState state_;         // guarded
  int held_ = 0;             // guarded: UI thread is changing flakes
  bool shown_[kFlakesUsed];  // guarded: the window was last shown by us
  bool hasWindow_[kFlakesUsed] = {};  // set before the worker starts

  std::unique_ptr<Flake[]> flakes_;
  FlakeChoice choice_;
  int motionMode_ = 0;
  bool topmost_ = true;
  bool layered_ = true;
  std::string runName_ = "An";
  std::string motionName_ = "Schneefall";
  std::string deactivationModeName_;
  std::string deactivationSecondsName_ = "15 ";
  HWND countdownLabel_ = nullptr;
  SnowFieldObserver* observer_ = nullptr;

  // Worker-only state.
  CursorMemory cursor_;
  ForegroundWatch foreground_;
  TickPlan plan_;
  CRuntimeRandom random_;
  Settling settling_;

  std::atomic<long> ticks_{0};
  fw::MessageWindow sync_;
  fw::WorkerThread worker_;
};

}  // namespace snow
