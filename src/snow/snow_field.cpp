#include "snow/snow_field.h"

#include <ctime>

#include "imaging/layered.h"
#include "snow/core/flake_names.h"
#include "snow/core/snow_lists.h"
#include "snow/core/snow_options.h"
#include "system/settings_store.h"

namespace snow {

namespace {

constexpr UINT kCarryOutPlan = WM_APP + 1;

class SystemInput final : public InputSource {
 public:
  bool KeyDown(int virtualKey) override { return (::GetAsyncKeyState(virtualKey) & 0x8000) != 0; }
  bool Cursor(int& x, int& y) override {
    POINT p;
    if (!::GetCursorPos(&p)) return false;
    x = p.x;
    y = p.y;
    return true;
  }
};

bool ScreensaverRunning() {
  BOOL running = TRUE;
  if (!::SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0)) return true;
  return running != FALSE;
}

}  // namespace

// While one exists, the worker leaves the flakes alone; the UI thread may change them and
// make window calls without holding the guard.
class SnowField::FlakeHold {
 public:
  explicit FlakeHold(SnowField& field) : field_(field) {
    std::lock_guard<std::mutex> lock(field_.guard_);
    ++field_.held_;
  }
  ~FlakeHold() {
    std::lock_guard<std::mutex> lock(field_.guard_);
    --field_.held_;
  }
  FlakeHold(const FlakeHold&) = delete;
  FlakeHold& operator=(const FlakeHold&) = delete;

 private:
  SnowField& field_;
};

// The flakes as the tick plan sees them; used under the guard.
struct SnowField::TickSlots {
  SnowField& field;
  bool HasWindow(int i) const { return field.hasWindow_[i]; }
  bool WindowShown(int i) const { return field.shown_[i]; }
  void Step(int i, double factor, WindowMover& mover) { field.flakes_[i].Step(factor, mover); }
  const FlakeMotion& Motion(int i) const { return field.flakes_[i].Motion(); }
  FlakeMotion& MotionToChange(int i) { return field.flakes_[i].MotionToChange(); }
  bool Finished(int i) const { return field.flakes_[i].Finished(); }
  void SetFinished(int i, bool on) { field.flakes_[i].SetFinished(on); }
};

SnowField::SnowField(sys::SettingsStore& settings, PictureFiles& files) : settings_(settings), files_(files) {
  for (bool& s : shown_) s = false;
  choice_.files = &files_;
}

SnowField::~SnowField() { Stop(); }

void SnowField::Start() {
  ReadSettings();
  CreateFlakes();
  Run();
}

void SnowField::ReadSettings() {
  SnowOptions options;
  options.Load(settings_.Values());
  choice_ = LoadFlakeChoice(settings_, kFlakeSetting);
  choice_.files = &files_;
  topmost_ = options.topmost;
  runName_ = options.runName;
  motionName_ = options.motionName;
  motionMode_ = ListIndexOf(kMotionNames, kMotionNameCount, motionName_);
  deactivationModeName_ = options.deactivationModeName;
  deactivationSecondsName_ = options.deactivationSecondsName;
  const int mode = DeactivationModeIndex(deactivationModeName_);
  const int seconds = DeactivationSecondsValue(DeactivationSecondsIndex(deactivationSecondsName_));

  std::lock_guard<std::mutex> lock(guard_);
  state_.count = options.count;
  state_.speed = options.speed;
  state_.run = options.run;
  state_.pause.mode = mode;
  state_.pause.seconds = seconds;
  state_.pause.resumeTime = 0;
  state_.cover.on = options.fullScreenPause;
  settling_.SetOn(options.settle);
}

void SnowField::CreateFlakes() {
  if (flakes_) return;
  flakes_.reset(new Flake[kFlakeSlots]);
  layered_ = imaging::LayeredAvailable();
  for (int i = 0; i < kFlakesUsed; ++i) {
    Flake& f = flakes_[i];
    if (!layered_) f.SetSimple(true);
    f.Init(motionMode_);
    f.EnsureWindow();
    hasWindow_[i] = f.Hwnd() != nullptr;
  }
}

void SnowField::Run() {
  if (!flakes_) return;
  // The picture goes on the hidden windows first: each flake shows once, already layered.
  SelectFlake(choice_.chosen);
  ApplyCount(Count());
  SetRun(RunValue());
  SetTopmost(topmost_);
  if (!sync_.Hwnd()) {
    sync_.Create(
        [this](fw::Msg& m) -> LRESULT {
          if (m.message == WM_DISPLAYCHANGE) {
            OnDisplayChange();
            m.handled = false;
            return 0;
          }
          if (m.message != kCarryOutPlan) {
            m.handled = false;
            return 0;
          }
          CarryOut(*reinterpret_cast<const TickPlan*>(m.lParam));
          return 0;
        },
        fw::MessageWindow::Kind::kHearsBroadcasts);
  }
  ReadMonitors();
  settling_.Start(topmost_);
  ticks_ = 0;
  worker_.Start([this](fw::WorkerThread& worker) { WorkerBody(worker); });
}

void SnowField::Stop() {
  worker_.Stop();
  settling_.Stop();
  sync_.Destroy();
  // Destroyed in reverse order; their windows go with them.
  flakes_.reset();
  std::lock_guard<std::mutex> lock(guard_);
  for (int i = 0; i < kFlakesUsed; ++i) {
    hasWindow_[i] = false;
    shown_[i] = false;
    state_.cover.flake[i] = false;
    state_.cover.owed[i] = false;
  }
}

int SnowField::Count() const {
  std::lock_guard<std::mutex> lock(guard_);
  return state_.count;
}
int SnowField::Speed() const {
  std::lock_guard<std::mutex> lock(guard_);
  return state_.speed;
}
int SnowField::RunValue() const {
  std::lock_guard<std::mutex> lock(guard_);
  return state_.run;
}
int SnowField::DeactivationMode() const {
  std::lock_guard<std::mutex> lock(guard_);
  return state_.pause.mode;
}
int SnowField::DeactivationSeconds() const {
  std::lock_guard<std::mutex> lock(guard_);
  return state_.pause.seconds;
}
bool SnowField::Paused() const {
  std::lock_guard<std::mutex> lock(guard_);
  return state_.pause.Paused();
}
bool SnowField::FullScreenPause() const {
  std::lock_guard<std::mutex> lock(guard_);
  return state_.cover.on;
}
unsigned SnowField::CoveredMonitors() const {
  std::lock_guard<std::mutex> lock(guard_);
  return state_.cover.covered;
}

void SnowField::ReadMonitors() {
  const MonitorLayout layout = ReadMonitorLayout();
  std::lock_guard<std::mutex> lock(guard_);
  state_.cover.monitors = layout;
}

void SnowField::OnDisplayChange() {
  ReadMonitors();
  if (!flakes_) return;
  FlakeHold hold(*this);
  for (int i = 0; i < kFlakesUsed; ++i) flakes_[i].UpdateOrigin();
}

void SnowField::SetFullScreenPause(bool on) {
  {
    std::lock_guard<std::mutex> lock(guard_);
    state_.cover.on = on;
    // Off: the next tick finds nothing covered and shows the flakes it hid.
    if (!on) state_.cover.covered = 0;
  }
  settings_.Put(kFullScreenPauseSetting, on ? 1 : 0);
}

void SnowField::SetSettle(bool on) {
  settling_.SetOn(on);
  settings_.Put(kSettleSetting, on ? 1 : 0);
}

void SnowField::SetCount(int n) {
  ApplyCount(n);
  settings_.Put(kCountSetting, n);
}

void SnowField::ApplyCount(int n) {
  if (!flakes_) return;
  int old = 0;
  bool stand = false;
  {
    std::lock_guard<std::mutex> lock(guard_);
    old = state_.count;
    stand = state_.run == kRunOff || state_.pause.Paused();
  }
  FlakeHold hold(*this);
  // The file is checked once for the flakes shown now; when it no longer fits, every flake
  // shows the fallback rather than a mix of the old and the grown picture.
  const bool raised = n > old;
  const bool fileFits = raised && ChosenFileFits(choice_);
  if (raised && choice_.chosen == kFlakeFromFile && !fileFits)
    ApplyCheckedChoice(flakes_.get(), 0, old < kFlakesUsed ? old : kFlakesUsed, choice_, false);
  for (int i = 0; i < kFlakesUsed; ++i) {
    Flake& f = flakes_[i];
    if (i < n) {
      f.Ready();
      // The picture before the first show: a new window is mapped once, as what it shows.
      if (i >= old) ApplyCheckedChoice(flakes_.get(), i, i + 1, choice_, fileFits);
      // With the snow off or paused the flake is ready but stays hidden; switching the
      // snow on (or the end of the pause) shows it.
      // A flake on a monitor under a full-screen window stays hidden too.
      bool covered = false;
      {
        std::lock_guard<std::mutex> lock(guard_);
        covered = state_.cover.flake[i];
      }
      if (f.Hwnd()) ::ShowWindow(f.Hwnd(), stand || covered ? SW_HIDE : SW_SHOWNOACTIVATE);
    } else {
      f.SetVisible(false);
    }
    std::lock_guard<std::mutex> lock(guard_);
    hasWindow_[i] = f.Hwnd() != nullptr;
    shown_[i] = i < n && !stand && !state_.cover.flake[i] && hasWindow_[i];
  }
  {
    std::lock_guard<std::mutex> lock(guard_);
    state_.count = n;
  }
  if (raised) RaiseIntoBand();  // flakes shown for the first time may have new windows
}

void SnowField::SetSpeed(int n) {
  {
    std::lock_guard<std::mutex> lock(guard_);
    state_.speed = n;
  }
  settings_.Put(kSpeedSetting, n);
}

void SnowField::ShowFirst(int count, bool on) {
  for (int i = 0; i < count && i < kFlakesUsed; ++i) {
    {
      std::lock_guard<std::mutex> lock(guard_);
      if (!hasWindow_[i]) continue;
      if (on && state_.cover.flake[i]) continue;  // under a full-screen window
      shown_[i] = on;
    }
    // Shown without activation: a flake never takes the focus.
    ::ShowWindow(flakes_[i].Hwnd(), on ? SW_SHOWNA : SW_HIDE);
  }
}

void SnowField::ShowAll(bool on) { ShowFirst(kFlakesUsed, on); }

void SnowField::SetRun(int value) {
  settings_.Put(kRunSetting, value);
  if (value < kRunOff || value > kRunWaves) return;
  int previous = 0, count = 0;
  {
    std::lock_guard<std::mutex> lock(guard_);
    previous = state_.run;
    count = state_.count;
    state_.run = value;
  }
  worker_.Wake();
  if (!flakes_) return;
  FlakeHold hold(*this);
  switch (value) {
    case kRunOn:
      if (count >= 1) ShowFirst(count, true);
      for (int i = 0; i < kFlakesUsed; ++i) flakes_[i].SetStopAtEnd(false);
      break;
    case kRunOff:
      ShowAll(false);
      for (int i = 0; i < kFlakesUsed; ++i) flakes_[i].SetStopAtEnd(false);
      break;
    case kRunWaves:
      if (previous == kRunOff && count >= 1) ShowFirst(count, true);
      for (int i = 0; i < kFlakesUsed; ++i) {
        flakes_[i].SetStopAtEnd(true);
        flakes_[i].SetFinished(false);
      }
      break;
  }
}

void SnowField::SetRunning(bool on) {
  SetRun(on ? kRunOn : kRunOff);
  if (observer_) observer_->OnSnowRunningChanged(on);
}

void SnowField::SetRunByName(const std::string& name) {
  runName_ = name;
  settings_.Put(kRunNameSetting, name);
  SetRun(RunValueOfName(name));
}

void SnowField::SetMotionMode(int index) {
  if (index < 0 || index >= kMotionNameCount) index = 0;
  motionMode_ = index;
  motionName_ = kMotionNames[index];
  settings_.Put(kMotionNameSetting, motionName_);
  settings_.Put(kMotionModeSetting, index);
  if (!flakes_) return;
  FlakeHold hold(*this);
  for (int i = 0; i < kFlakesUsed; ++i) flakes_[i].Init(index);
}

void SnowField::SetTopmost(bool on) {
  topmost_ = on;
  settling_.SetTopmost(on);
  if (flakes_) {
    for (int i = 0; i < kFlakesUsed; ++i) {
      if (HWND w = flakes_[i].Hwnd())
        ::SetWindowPos(w, on ? HWND_TOPMOST : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  settings_.Put(kTopmostSetting, on ? 1 : 0);
}

void SnowField::SelectFlake(const std::string& text) {
  if (!flakes_) return;
  FlakeHold hold(*this);
  snow::SelectFlake(settings_, flakes_.get(), Count(), choice_, text);
  RaiseIntoBand();
}

void SnowField::RaiseIntoBand() {
  // Wine without a window manager raises a window that takes the focus above the flakes on the
  // display, and a flake whose picture changed may be a new window there, though Windows' own
  // order has the flakes first: only an explicit move into the band raises them again (each
  // flake in turn becomes the first window, which Wine passes on to the display), as the clock
  // does.
  if (!flakes_ || !topmost_) return;
  for (int i = 0; i < kFlakesUsed; ++i)
    if (HWND w = flakes_[i].Hwnd()) ::SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool SnowField::ChooseFlakeFile(HWND page) {
  if (!flakes_) return false;
  // The snow goes on while the dialog and a refusal's message box are open; the flakes stand
  // only while the accepted file is put on them.
  std::string path;
  if (!AskForFlakeFile(path) || !AcceptFlakeFile(page, path, files_)) return false;
  FlakeHold hold(*this);
  ApplyFlakeFile(settings_, flakes_.get(), Count(), choice_, path);
  RaiseIntoBand();
  return true;
}

void SnowField::SetDeactivationMode(int index, const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(guard_);
    state_.pause.mode = index;
    state_.pause.resumeTime = 0;  // an ongoing pause ends at once
  }
  worker_.Wake();
  deactivationModeName_ = text;
  settings_.Put(kDeactivationModeNameSetting, text);
  settings_.Put(kDeactivationModeSetting, index);
}

void SnowField::SetDeactivationSeconds(const std::string& text) {
  {
    std::lock_guard<std::mutex> lock(guard_);
    state_.pause.seconds = SecondsOfEntry(text);
  }
  deactivationSecondsName_ = text;
  settings_.Put(kDeactivationSecondsSetting, text);
}

void SnowField::SetCountdownLabel(HWND label) { countdownLabel_ = label; }

void SnowField::WorkerBody(fw::WorkerThread& worker) {
  while (!worker.StopRequested()) {
    const bool idle = Tick();
    // With the snow off a tick has nothing to do: the worker looks in rarely, and at once
    // when the snow is switched on again.
    if (idle ? worker.WaitForStopOrWake(kIdleTickMs) : worker.WaitForStop(kTickMs)) break;
  }
}

bool SnowField::Tick() {
  const bool screensaver = ScreensaverRunning();
  int mode = kDeactivationNone;
  bool coverOn = false;
  {
    std::lock_guard<std::mutex> lock(guard_);
    mode = state_.pause.mode;
    coverOn = state_.cover.on;
  }
  SystemInput input;
  const bool activity = ActivitySeen(mode, input, cursor_);
  // One foreground query; the window calls it may need are made without the guard.
  ScreenRect client;
  const bool foreground = coverOn && foreground_.Query(client);
  if (!coverOn) foreground_.Reset();
  settling_.Prepare();
  {
    std::lock_guard<std::mutex> lock(guard_);
    state_.cover.covered = state_.cover.on && foreground ? snow::CoveredMonitors(state_.cover.monitors, client) : 0;
    TickSlots slots{*this};
    PlanTick(state_, slots, held_ > 0, screensaver, activity, static_cast<long long>(std::time(nullptr)), random_,
             plan_);
    settling_.Plan(state_, slots, held_ > 0, screensaver, plan_);
  }
  const bool work = plan_.moveCount > 0 || plan_.showHidden || plan_.hideCount > 0 || plan_.pause.hideFlakes ||
                    plan_.pause.writeCountdown || settling_.Work();
  // The windows belong to the UI thread: it carries the work out while this thread waits.
  if (work && sync_.Hwnd()) ::SendMessageA(sync_.Hwnd(), kCarryOutPlan, 0, reinterpret_cast<LPARAM>(&plan_));
  ticks_.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard<std::mutex> lock(guard_);
  return !work && state_.run == kRunOff && state_.pause.mode == kDeactivationNone && !state_.pause.Paused();
}

void SnowField::CarryOut(const TickPlan& plan) {
  if (!flakes_) return;
  if (plan.pause.hideFlakes) ShowAll(false);
  if (plan.hideCount > 0) {
    int hide[kFlakesUsed];
    int n = 0;
    {
      std::lock_guard<std::mutex> lock(guard_);
      for (int k = 0; k < plan.hideCount; ++k) {
        const int i = plan.hides[k];
        if (state_.cover.flake[i] && shown_[i]) {
          shown_[i] = false;
          hide[n++] = i;
        }
      }
    }
    for (int k = 0; k < n; ++k) ::ShowWindow(flakes_[hide[k]].Hwnd(), SW_HIDE);
  }
  // Moved before they are shown: a flake that was hidden under a full-screen window appears
  // where it is now, not where it was hidden.
  for (int k = 0; k < plan.moveCount; ++k) {
    const FlakeMove& m = plan.moves[k];
    ::SetWindowPos(flakes_[m.slot].Hwnd(), nullptr, m.x, m.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (plan.showHidden) {
    // Decided now, on this thread, so that it cannot undo a change the page made meanwhile.
    int show[kFlakesUsed];
    int n = 0;
    {
      std::lock_guard<std::mutex> lock(guard_);
      if (state_.run != kRunOff && !state_.pause.Paused()) {
        for (int i = 0; i < state_.count && i < kFlakesUsed; ++i) {
          if (hasWindow_[i] && !shown_[i] && !state_.cover.flake[i]) {
            shown_[i] = true;
            show[n++] = i;
          }
        }
      }
    }
    for (int k = 0; k < n; ++k) ::ShowWindow(flakes_[show[k]].Hwnd(), SW_SHOWNA);
  }
  if (plan.pause.writeCountdown && countdownLabel_) ::SetWindowTextA(countdownLabel_, plan.pause.countdown);
  settling_.CarryOut();
}

}  // namespace snow
