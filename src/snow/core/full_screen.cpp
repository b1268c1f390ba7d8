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

bool OnCoveredMonitor(const MonitorLayout& layout, unsigned covered, int x, int y) {
  for (int i = 0; i < layout.count && covered >> i; ++i) {
    if (!(covered & (1u << i))) continue;
    const ScreenRect& m = layout.monitors[i];
    if (x >= m.left && x < m.right && y >= m.top && y < m.bottom) return true;
  }
  return false;
}

}  // namespace snow
