#include "snow/core/ledges.h"

namespace snow {

namespace {

// Cuts [l, r) out of the ledge's open stretches. A piece that no longer fits is dropped: it
// stays closed.
void CutOut(Ledge& ledge, int l, int r) {
  if (r <= l) return;
  Span kept[kMaxOpenSpans];
  int n = 0;
  for (int i = 0; i < ledge.openCount; ++i) {
    const Span s = ledge.open[i];
    if (r <= s.left || l >= s.right) {
      if (n < kMaxOpenSpans) kept[n++] = s;
      continue;
    }
    if (s.left < l && n < kMaxOpenSpans) kept[n++] = Span{s.left, l};
    if (r < s.right && n < kMaxOpenSpans) kept[n++] = Span{r, s.right};
  }
  for (int i = 0; i < n; ++i) ledge.open[i] = kept[i];
  ledge.openCount = n;
}

// Drops the stretches too narrow to carry snow.
void DropNarrow(Ledge& ledge) {
  int n = 0;
  for (int i = 0; i < ledge.openCount; ++i)
    if (ledge.open[i].right - ledge.open[i].left >= kMinLedgeWidth) ledge.open[n++] = ledge.open[i];
  ledge.openCount = n;
}

// Hides the stretches under the windows [0, above) that cover the row just above the edge.
void HideUnder(Ledge& ledge, const WindowList& windows, int above) {
  const int row = ledge.y - 1;
  for (int j = 0; j < above && ledge.openCount > 0; ++j) {
    const ScreenRect& r = windows.windows[j].rect;
    if (r.top <= row && row < r.bottom) CutOut(ledge, r.left, r.right);
  }
}

bool Add(LedgeSet& out, std::uintptr_t id, int left, int right, int y) {
  if (out.count >= kMaxLedges) return false;
  if (right - left > kMaxCoverColumns * kCoverColumnPixels) right = left + kMaxCoverColumns * kCoverColumnPixels;
  if (right - left < kMinLedgeWidth) return false;
  Ledge& l = out.ledges[out.count];
  l.id = id;
  l.left = left;
  l.right = right;
  l.y = y;
  l.openCount = 1;
  l.open[0] = Span{left, right};
  return true;
}

}  // namespace

bool Ledge::IsOpen(int x) const {
  for (int i = 0; i < openCount; ++i)
    if (open[i].left <= x && x < open[i].right) return true;
  return false;
}

void BuildLedges(const WindowList& windows, const MonitorLayout& monitors, const MonitorLayout& work, int room,
                 LedgeSet& out) {
  out.count = 0;
  for (int m = 0; m < work.count; ++m) {
    const ScreenRect& w = work.monitors[m];
    if (w.bottom - w.top <= room) continue;
    if (Add(out, WorkAreaLedgeId(m), w.left, w.right, w.bottom)) ++out.count;
  }
  for (int i = 0; i < windows.count && out.count < kMaxLedges; ++i) {
    const TopWindow& w = windows.windows[i];
    if (!w.carries) continue;
    const int y = w.rect.top;
    // The part of the edge on the monitor under its middle, with room above it there.
    const int middle = w.rect.left + (w.rect.right - w.rect.left) / 2;
    const int m = MonitorNear(monitors, middle, y);
    if (m < 0) continue;
    const ScreenRect& screen = monitors.monitors[m];
    if (y - room < screen.top || y >= screen.bottom) continue;
    const int left = w.rect.left > screen.left ? w.rect.left : screen.left;
    const int right = w.rect.right < screen.right ? w.rect.right : screen.right;
    if (!Add(out, w.id, left, right, y)) continue;
    Ledge& l = out.ledges[out.count];
    HideUnder(l, windows, i);
    DropNarrow(l);
    if (l.openCount > 0) ++out.count;
  }
}

}  // namespace snow
