/*
 * Turns origin and size metrics into edges: left -1920 with width 3840 gives right 1920.
 */
#include "framework/screen.h"

namespace fw {

RECT VirtualScreenRect() {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  return RECT{left, top, left + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), top + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace fw
