/*
 * Computes docking geometry from its arguments alone, without state or system calls. A cursor
 * position yields an edge bit, the edge and a size yield a strip of the desktop, and SlideTravel
 * gives the distance that SlideFrame divides over time.
 */
#include "framework/core/dock_geometry.h"

namespace fw {

int ShellEdge(int edge) {
  switch (edge) {
    case kEdgeLeft: return 0;
    case kEdgeTop: return 1;
    case kEdgeRight: return 2;
    case kEdgeBottom: return 3;
    default: return -1;
  }
}

int EdgeUnderCursor(const Box& desktop, int x, int y, int allowed) {
  int edge = kEdgeFloat;
  if (x - desktop.left < kEdgeDistance)
    edge = kEdgeLeft;
  else if (y - desktop.top < kEdgeDistance)
    edge = kEdgeTop;
  else if (desktop.right - x < kEdgeDistance)
    edge = kEdgeRight;
  else if (desktop.bottom - y < kEdgeDistance)
    edge = kEdgeBottom;
  // A forbidden edge is not replaced by the next candidate: with only top and bottom allowed, a
  // cursor at (5, 5) finds the left edge first and so floats.
  return (edge & allowed) ? edge : kEdgeFloat;
}

Box ReapplySize(const Box& adjusted, int edge, int width, int height) {
  Box r = adjusted;
  // The side on the docked edge stays and the opposite one moves; another edge value leaves the
  // box unchanged.
  switch (edge) {
    case kEdgeLeft: r.right = r.left + width; break;
    case kEdgeRight: r.left = r.right - width; break;
    case kEdgeTop: r.bottom = r.top + height; break;
    case kEdgeBottom: r.top = r.bottom - height; break;
  }
  return r;
}

// The proposal is the desktop cut to the bar's size, as the shell's answer is afterwards.
Box ProposeDockRect(const Box& desktop, int edge, int width, int height) {
  return ReapplySize(desktop, edge, width, height);
}

Travel SlideTravel(int edge, int width, int height, bool show) {
  const int sign = show ? 1 : -1;  // hiding moves away from the screen centre
  // A top bar 60 high hides by dy = -58 and returns by +58; at the bottom the signs are reversed.
  switch (edge) {
    case kEdgeLeft: return {sign * (width - kSliverPixels), 0};
    case kEdgeRight: return {-sign * (width - kSliverPixels), 0};
    case kEdgeTop: return {0, sign * (height - kSliverPixels)};
    case kEdgeBottom: return {0, -sign * (height - kSliverPixels)};
    default: return {};
  }
}

Box SlideFrame(const Box& start, const Travel& travel, int elapsed, int duration) {
  // Past the end, or with no duration, the fraction becomes 1/1: the full travel, without a
  // division by zero.
  if (duration <= 0 || elapsed > duration) elapsed = duration = 1;
  // Multiplying first keeps the fraction: 58 * 100 / 400 is 14, while 100 / 400 alone would be 0.
  const int dx = travel.dx * elapsed / duration;
  const int dy = travel.dy * elapsed / duration;
  return {start.left + dx, start.top + dy, start.right + dx, start.bottom + dy};
}

int BorderAt(const Box& window, int x, int y, int thickness) {
  if (x < window.left || x >= window.right || y < window.top || y >= window.bottom) return 0;
  int border = 0;
  // Independent tests let a corner collect two bits: 4 pixels thick at origin (0, 0), the point
  // (2, 3) gives left | top = 5.
  if (x < window.left + thickness) border |= kEdgeLeft;
  if (x >= window.right - thickness) border |= kEdgeRight;
  if (y < window.top + thickness) border |= kEdgeTop;
  if (y >= window.bottom - thickness) border |= kEdgeBottom;
  return border;
}

bool StartsDrag(int startX, int startY, int x, int y) {
  const int dx = x > startX ? x - startX : startX - x;
  const int dy = y > startY ? y - startY : startY - y;
  return dx > 2 || dy > 2;
}

}  // namespace fw
