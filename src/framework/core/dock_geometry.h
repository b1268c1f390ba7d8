// Geometry of a window docked to a screen edge, without a window: edges, the edge under the
// cursor, the proposed dock rectangle, the slide travel, the sizing borders and the drag
// threshold (used by fw::AppBarDock).
#pragma once

namespace fw {

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Box& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Bar edges as a bit set; 0 is floating.
constexpr int kEdgeFloat = 0;
constexpr int kEdgeLeft = 1;
constexpr int kEdgeRight = 2;
constexpr int kEdgeTop = 4;
constexpr int kEdgeBottom = 8;
constexpr int kTopAndBottom = kEdgeTop | kEdgeBottom;
constexpr int kEdgeDistance = 10;  // the cursor this close to an edge docks there

// The shell's edge code (ABE_LEFT 0, ABE_TOP 1, ABE_RIGHT 2, ABE_BOTTOM 3); -1 for floating.
int ShellEdge(int edge);

// Left, top, right, bottom in that order of preference when within 10 pixels of the desktop's
// side; an edge outside `allowed` counts as none (floating).
int EdgeUnderCursor(const Box& desktop, int x, int y, int allowed);

// The desktop-wide strip along `edge` with the bar's width (side edges) or height.
Box ProposeDockRect(const Box& desktop, int edge, int width, int height);
// After the shell moved the proposal: the bar's width or height again, measured from the edge.
Box ReapplySize(const Box& adjusted, int edge, int width, int height);

// The movement that slides a bar of that size out (hide) or back in, leaving 2 pixels.
struct Travel {
  int dx = 0, dy = 0;
};
constexpr int kSliverPixels = 2;
constexpr int kSlideInMs = 200;
constexpr int kSlideOutMs = 400;
Travel SlideTravel(int edge, int width, int height, bool show);
// The window's place `elapsed` ms into a slide of `duration` ms from `start`.
Box SlideFrame(const Box& start, const Travel& travel, int elapsed, int duration);

// The sizing borders of `window` under (x, y) when each is `thickness` pixels wide, as an or of
// the edge values (kEdgeLeft | kEdgeTop for the top left corner); 0 inside or outside.
int BorderAt(const Box& window, int x, int y, int thickness);

// A drag begins only once the cursor moved more than 2 pixels in x or y.
bool StartsDrag(int startX, int startY, int x, int y);

}  // namespace fw
