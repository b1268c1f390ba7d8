/*
 * Turns a client area into a bit mask of covered monitors and tests a point against that mask.
 * Bits are indexes into the layout, so the mask is only valid with the layout it was made from.
 */
#include "snow/core/full_screen.h"

namespace snow {

unsigned CoveredMonitors(const MonitorLayout& layout, const ScreenRect& client) {
  unsigned covered = 0;
  for (int i = 0; i < layout.count; ++i) {
    const ScreenRect& m = layout.monitors[i];
    if (m.right <= m.left || m.bottom <= m.top) continue;  // an empty entry covers nothing
    if (client.left <= m.left && client.top <= m.top && client.right >= m.right && client.bottom >= m.bottom)
      covered |= 1u << i;
  }
  return covered;
}

int MonitorNear(const MonitorLayout& layout, int x, int y) {
  int nearest = -1;
  long long best = 0;
  for (int i = 0; i < layout.count; ++i) {
    const ScreenRect& m = layout.monitors[i];
    if (m.right <= m.left || m.bottom <= m.top) continue;
    // Measured to the last pixel inside: with right 1920, x = 1919 gives 0 and x = 1920 gives 1.
    const long long dx = x < m.left ? m.left - x : x >= m.right ? x - (m.right - 1) : 0;
    const long long dy = y < m.top ? m.top - y : y >= m.bottom ? y - (m.bottom - 1) : 0;
    const long long distance = dx * dx + dy * dy;
    if (distance == 0) return i;
    // On equal distances the lower index stays.
    if (nearest < 0 || distance < best) {
      nearest = i;
      best = distance;
    }
  }
  return nearest;
}

bool OnCoveredMonitor(const MonitorLayout& layout, unsigned covered, int x, int y) {
  if (covered == 0) return false;
  const int i = MonitorNear(layout, x, y);
  // The check for -1 comes first, as a shift by a negative count is undefined.
  return i >= 0 && (covered & (1u << i)) != 0;
}

}  // namespace snow
