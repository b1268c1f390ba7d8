// Where settling snow can lie: the top edges of the windows on the desktop and the bottom of
// each monitor's work area, each with the stretches that no window above it hides. Built from
// a list of top-level windows in z-order; portable and free of allocation (fixed arrays), so
// the snow worker can rebuild it whenever windows move.
#pragma once
#include <cstdint>

#include "snow/core/full_screen.h"

namespace snow {

constexpr int kMaxTopWindows = 256;  // windows beyond are ignored (neither carry nor hide snow)
constexpr int kMaxLedges = 48;
constexpr int kMaxOpenSpans = 16;    // stretches of one ledge left open between windows above
constexpr int kMinLedgeWidth = 16;   // narrower open stretches carry nothing
constexpr int kCoverColumnPixels = 2;
constexpr int kMaxCoverColumns = 2048;  // so a ledge is at most 4096 pixels wide

// A top-level window as found on the screen, in z-order from the top.
struct TopWindow {
  std::uintptr_t id = 0;  // the window handle
  ScreenRect rect;
  bool carries = false;   // snow may lie on its top edge; otherwise it only hides what is under it
};

struct WindowList {
  int count = 0;
  TopWindow windows[kMaxTopWindows];

  void Clear() { count = 0; }
  void Add(std::uintptr_t id, const ScreenRect& rect, bool carries) {
    if (count < kMaxTopWindows) windows[count++] = TopWindow{id, rect, carries};
  }
};

struct Span {
  int left = 0;  // screen x, right exclusive
  int right = 0;
};

// One edge: snow lies in the rows above `y`, on the open stretches between `left` and `right`.
struct Ledge {
  std::uintptr_t id = 0;  // the window's handle, or WorkAreaLedgeId(monitor)
  int left = 0;
  int right = 0;
  int y = 0;
  int openCount = 0;
  Span open[kMaxOpenSpans];

  bool IsOpen(int x) const;
};

struct LedgeSet {
  int count = 0;
  Ledge ledges[kMaxLedges];
};

// Ids of the work-area ledges, apart from every window handle.
inline std::uintptr_t WorkAreaLedgeId(int monitor) { return ~static_cast<std::uintptr_t>(monitor); }

// Builds the ledges: first the bottom of every work area (the floor, in front of every window
// like the flakes: snow lies on the task bar also beside a maximised window), then the top edge
// of every window that carries snow, hidden where a window above it in the z-order covers the
// row just above the edge. An edge closer than `room` pixels to the
// top of its monitor, or off every monitor, carries nothing: there is no room to show the snow.
// `monitors[i]` and `work[i]` are the same monitor's full and work rectangles.
void BuildLedges(const WindowList& windows, const MonitorLayout& monitors, const MonitorLayout& work, int room,
                 LedgeSet& out);

}  // namespace snow
