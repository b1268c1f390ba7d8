/*
 * Moves settled snow from window edges to cover windows in two halves. On the worker, Prepare
 * turns the windows into ledges and Decide marks which covers to draw or hide; on the UI thread,
 * CarryOut acts on those marks. The marks have no lock, so CarryOut relies on the worker waiting
 * meanwhile. Start and Stop also touch the worker's fields and must run while it does not.
 */
#include "snow/settling.h"

#include <cmath>

#include "framework/dpi.h"

namespace snow {

namespace {

// The cover's greatest height at 96 dpi.
constexpr float kMaxHeight96 = 12.0f;

}  // namespace

Settling::Settling()
    : cover_(std::make_unique<SnowCover>()),
      windows_(std::make_unique<WindowList>()),
      ledges_(std::make_unique<LedgeSet>()) {}

Settling::~Settling() { Stop(); }

void Settling::Start(bool topmost) {
  topmost_ = topmost;
  CoverRules rules;
  // At 144 dpi the 12 pixels become 18; `rows_` rounds a fraction up so that the highest snow
  // still fits.
  rules.maxHeight = kMaxHeight96 * fw::SystemDpi() / 96.0f;
  rules.peak = rules.peak * fw::SystemDpi() / 96.0f;
  cover_->SetRules(rules);
  rows_ = static_cast<int>(std::ceil(rules.maxHeight));
  read_ = false;
  started_ = true;
  if (On()) events_.Start();
}

void Settling::SetOn(bool on) {
  on_.store(on, std::memory_order_relaxed);
  if (on && started_) {
    events_.Start();
  } else {
    events_.Stop();
  }
}

void Settling::Stop() {
  started_ = false;
  events_.Stop();
  covers_.reset();
  cover_->Clear();
  settle_.Forget();
  read_ = false;
  for (int i = 0; i < kMaxLedges; ++i) {
    shown_[i] = want_[i] = redraw_[i] = melted_[i] = due_[i] = false;
    // Taking a mark clears it, so none is left over for the next start.
    cover_->TakeChanged(i);
    cover_->TakeMelted(i);
  }
  work_ = false;
}

void Settling::SetTopmost(bool on) {
  topmost_ = on;
  if (!covers_) return;
  for (int i = 0; i < kMaxLedges; ++i) covers_[i].SetTopmost(on);
}

void Settling::Prepare() {
  if (!On()) return;
  // Counted before the windows are read: a change during the reading then differs from
  // `seenEvents_` and causes another read.
  const unsigned events = fw::WindowEventWatch::Changes();
  const unsigned now = ::GetTickCount();
  // The unsigned difference stays right when the tick count wraps past zero.
  if (read_ && events == seenEvents_ && now - lastRead_ < kReadEveryMs) return;
  read_ = true;
  seenEvents_ = events;
  lastRead_ = now;
  WindowEdges::ReadMonitors(monitors_, work_areas_);
  edges_.ReadWindows(*windows_);
  BuildLedges(*windows_, monitors_, work_areas_, rows_, *ledges_);
  released_.Clear();
  cover_->Update(*ledges_, released_);
  for (int i = 0; i < released_.count; ++i)
    settle_.pending.Add(released_.releases[i].x, released_.releases[i].y);
}

void Settling::Decide(const FieldState& s, bool hidden) {
  work_ = false;
  for (int i = 0; i < kMaxLedges; ++i) {
    const CoverSlot& slot = cover_->Slot(i);
    // Marks are gathered here until the cover is drawn, since taking them clears them in the
    // cover.
    if (cover_->TakeChanged(i)) redraw_[i] = true;
    if (cover_->TakeMelted(i)) melted_[i] = true;
    bool want = !hidden && slot.HasSnow();
    // Hidden with the flakes on a monitor under a full-screen program.
    if (want && s.cover.covered != 0) {
      // The middle of the snowy columns decides the monitor: first 10 and last 19 give 15 columns
      // from the left. The row above the ledge is tested, as a ledge at a monitor's bottom lies
      // just outside it.
      const int middle = slot.left + (slot.first + slot.last + 1) * kCoverColumnPixels / 2;
      want = !OnCoveredMonitor(s.cover.monitors, s.cover.covered, middle, slot.y - 1);
    }
    want_[i] = want;
    const long since = tick_ - drawnAt_[i];
    // A cover drawn at tick 100 is redrawn for landed snow from tick 104 and for melting alone
    // from 164; one not yet shown is due at once.
    due_[i] = want && (!shown_[i] || (redraw_[i] && since >= kRedrawTicks) || (melted_[i] && since >= kMeltRedrawTicks));
    if (due_[i] || want != shown_[i]) work_ = true;
  }
}

void Settling::CarryOut() {
  if (!work_) return;
  if (!covers_) covers_.reset(new CoverWindow[kMaxLedges]);
  for (int i = 0; i < kMaxLedges; ++i) {
    CoverWindow& w = covers_[i];
    if (due_[i]) {
      // After a failed show this stays false, so Decide makes the cover due again on the next
      // tick.
      shown_[i] = w.Show(cover_->Slot(i), rows_, topmost_) && w.Shown();
      redraw_[i] = melted_[i] = false;
      drawnAt_[i] = tick_;
    } else if (!want_[i] && shown_[i]) {
      w.Hide();
      shown_[i] = false;
    }
  }
  work_ = false;
}

int Settling::ShownCovers() const {
  int n = 0;
  if (covers_)
    for (int i = 0; i < kMaxLedges; ++i) n += covers_[i].Shown() && ::IsWindowVisible(covers_[i].Hwnd()) ? 1 : 0;
  return n;
}

bool Settling::CoverRect(int i, RECT& rect) const {
  if (!covers_ || i < 0 || i >= kMaxLedges || !covers_[i].Shown()) return false;
  return ::GetWindowRect(covers_[i].Hwnd(), &rect) != FALSE;
}

}  // namespace snow
