// Which monitors a full-screen program covers, and whether a flake lies on one of them.
// Rectangles are in screen coordinates (the primary monitor's corner is 0, 0; a monitor left
// of or above it has negative ones), right and bottom exclusive. Portable and free of
// allocation: the worker's tick calls it.
#pragma once

namespace snow {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

constexpr int kMaxMonitors = 32;  // one bit each in a cover mask

struct MonitorLayout {
  int count = 0;
  ScreenRect monitors[kMaxMonitors];

  // Ignored beyond kMaxMonitors.
  void Add(const ScreenRect& r) {
    if (count < kMaxMonitors) monitors[count++] = r;
  }
};

// Bit i is set when `client` (a window's client area) contains the whole of monitor i; a window
// with a caption or a frame on the monitor leaves it uncovered, even when maximised.
unsigned CoveredMonitors(const MonitorLayout& layout, const ScreenRect& client);

// The monitor that holds the point, or else the nearest one (a flake swaying past the left
// edge, or in a gap beside a smaller monitor, belongs to the monitor it is next to); -1 when
// there is none.
int MonitorNear(const MonitorLayout& layout, int x, int y);

// True when the monitor near the point (MonitorNear) has its bit set in `covered`.
bool OnCoveredMonitor(const MonitorLayout& layout, unsigned covered, int x, int y);

}  // namespace snow
