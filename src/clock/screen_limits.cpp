/*
 * Finds the side of the largest square that fits on one monitor by enumerating the displays.
 */
#include "clock/screen_limits.h"

#include "framework/win32.h"

namespace clk {

namespace {

BOOL CALLBACK NoteMonitor(HMONITOR, HDC, LPRECT r, LPARAM data) {
  int* largest = reinterpret_cast<int*>(data);
  const int width = r->right - r->left;
  const int height = r->bottom - r->top;
  // 1920 x 1080 counts as 1080, so a 1200 x 1600 monitor beats it with 1200.
  const int side = width < height ? width : height;
  if (side > *largest) *largest = side;
  return TRUE;
}

}  // namespace

int LargestScreenSide() {
  int largest = 0;
  ::EnumDisplayMonitors(nullptr, nullptr, &NoteMonitor, reinterpret_cast<LPARAM>(&largest));
  // Zero means no monitor was reported; the primary screen decides then.
  if (largest > 0) return largest;
  const int width = ::GetSystemMetrics(SM_CXSCREEN);
  const int height = ::GetSystemMetrics(SM_CYSCREEN);
  return width < height ? width : height;
}

}  // namespace clk
