// Snow that settles ("Schnee bleibt liegen"): the snow field's part that lets flakes land on
// the top edges of windows and the bottom of every monitor's work area, shows the snow lying
// there in cover windows, and lets it fall as flakes when its window moves or goes.
//
// Threads, as in the snow field: the worker reads the windows (Prepare, without the field's
// guard) and lands the flakes (Plan, under it); the cover windows belong to the UI thread,
// which changes them in CarryOut while the worker waits for it. The cover itself is the
// worker's; the UI thread reads it only in CarryOut and after the worker has stopped.
#pragma once
#include <atomic>
#include <memory>

#include "framework/window_events.h"
#include "snow/core/settle_tick.h"
#include "snow/cover_window.h"
#include "snow/window_edges.h"

namespace snow {

class Settling {
 public:
  // The windows are read again at least this often, also when no event told of a change.
  static constexpr unsigned kReadEveryMs = 1000;
  // A cover is redrawn at most every this many ticks after snow landed on it (landings come
  // several a second), and every kMeltRedrawTicks when it only melted.
  static constexpr long kRedrawTicks = 4;
  static constexpr long kMeltRedrawTicks = 64;

  Settling();
  ~Settling();
  Settling(const Settling&) = delete;
  Settling& operator=(const Settling&) = delete;

  // UI thread. Start before the worker starts: hears of window changes from then on.
  void Start(bool topmost);
  // After the worker has stopped: the covers go, nothing falls.
  void Stop();
  // UI thread. Window events are heard only while on (and started).
  void SetOn(bool on);
  bool On() const { return on_.load(std::memory_order_relaxed); }
  void SetTopmost(bool on);

  // Worker, without the field's guard: reads the windows when they changed (or a second passed)
  // and updates the ledges; snow of ledges that moved or went waits to be given to flakes.
  void Prepare();
  // Worker, under the field's guard, after PlanTick with the same state and plan.
  template <class Slots>
  void Plan(FieldState& s, Slots& slots, bool flakesHeld, bool screensaverRunning, TickPlan& plan);
  // A cover window must change: CarryOut is to run.
  bool Work() const { return work_; }
  // UI thread, while the worker waits.
  void CarryOut();

  // For tests, on the UI thread: cover windows shown now and the rectangle of one.
  int ShownCovers() const;
  bool CoverRect(int i, RECT& rect) const;
  HWND CoverHwnd(int i) const { return covers_ && i >= 0 && i < kMaxLedges ? covers_[i].Hwnd() : nullptr; }

 private:
  void Decide(const FieldState& s, bool hidden);

  std::atomic<bool> on_{false};
  bool topmost_ = true;  // UI thread
  bool started_ = false;  // UI thread
  fw::WindowEventWatch events_;

  // Worker's.
  std::unique_ptr<SnowCover> cover_;
  std::unique_ptr<WindowList> windows_;
  std::unique_ptr<LedgeSet> ledges_;
  WindowEdges edges_;
  MonitorLayout monitors_;
  MonitorLayout work_areas_;
  SettleState settle_;
  ReleaseList released_;
  bool read_ = false;  // the windows were read since the snow began to settle
  unsigned seenEvents_ = 0;
  unsigned lastRead_ = 0;
  long tick_ = 0;
  int rows_ = 12;
  bool work_ = false;
  bool want_[kMaxLedges] = {};     // the cover should show
  bool redraw_[kMaxLedges] = {};   // snow landed or went since it was drawn
  bool melted_[kMaxLedges] = {};   // it melted since it was drawn
  bool due_[kMaxLedges] = {};      // to be drawn in this CarryOut

  // Written by the UI thread in CarryOut, read by the worker after it.
  bool shown_[kMaxLedges] = {};
  long drawnAt_[kMaxLedges] = {};
  std::unique_ptr<CoverWindow[]> covers_;  // made at the first cover
};

template <class Slots>
void Settling::Plan(FieldState& s, Slots& slots, bool flakesHeld, bool screensaverRunning, TickPlan& plan) {
  ++tick_;
  if (!On() || s.run == kRunOff) {
    // Gone when the snow stops, without falling.
    if (!cover_->Empty()) cover_->Clear();
    settle_.Forget();
    read_ = false;
    Decide(s, true);
    return;
  }
  const bool paused = s.pause.Paused() || plan.pause.holdFlakes;
  if (!paused && !flakesHeld && !screensaverRunning) SettleTick(s.cover, *cover_, settle_, slots, s.count, plan);
  Decide(s, paused);
}

}  // namespace snow
