/*
 * Picks the rectangle from the most exact fact at hand: notification area, then taskbar, then tray
 * window, then work area.
 */
#include "app/core/tray_rect.h"

namespace app {

Rect ComputeTrayRect(const TrayFacts& f) {
  if (f.hasNotifyArea) return f.notifyArea;
  if (f.shellAnswered) {
    const Rect& r = f.taskbar;
    if (f.edge == TaskbarEdge::Top || f.edge == TaskbarEdge::Bottom) return {r.right - 100, r.top, r.right - 16, r.bottom};
    return {r.left, r.bottom - 100, r.right, r.bottom - 16};
  }
  if (f.hasTrayWindow) {
    Rect r = f.trayWindow;
    // A 1920 x 40 window ending at (1920, 1080) gives {1770, 1050, 1920, 1080}.
    if (r.right - r.left > 150) r.left = r.right - 150;
    if (r.bottom - r.top > 30) r.top = r.bottom - 30;
    return r;
  }
  Rect r = f.workArea;
  r.left = r.right - 150;
  r.top = r.bottom - 30;
  return r;
}

}  // namespace app
