/*
 * Decides from plain values whether a tick draws; the initial cachedMinute of -1 makes the first
 * visible tick draw.
 */
#include "clock/core/frame_schedule.h"

namespace clk {

bool TickNeedsFrame(bool forced, const FrameState& s) {
  if (forced) return true;
  if (!s.visible) return false;
  const bool unchanged = s.secondOption == s.drawnSecondOption && (!s.secondOption || s.second == s.drawnSecond) &&
                         s.minute == s.cachedMinute;
  return !unchanged;
}

}  // namespace clk
