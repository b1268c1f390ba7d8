// Where the minimise animation of the main window ends: the notification area, or the best
// guess when the taskbar does not say where that is.
#pragma once

namespace app {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

enum class TaskbarEdge { Left, Top, Right, Bottom };

struct TrayFacts {
  bool hasNotifyArea = false;  // "Shell_TrayWnd" with a "TrayNotifyWnd" child
  Rect notifyArea;
  bool shellAnswered = false;  // ABM_GETTASKBARPOS
  TaskbarEdge edge = TaskbarEdge::Bottom;
  Rect taskbar;
  bool hasTrayWindow = false;  // "Shell_TrayWnd" alone
  Rect trayWindow;
  Rect workArea;
};

Rect ComputeTrayRect(const TrayFacts& facts);

}  // namespace app
