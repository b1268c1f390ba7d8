// When the clock window composes a new frame on its 200 ms timer.
#pragma once

namespace clk {

struct FrameState {
  bool visible = true;
  bool secondOption = true;      // show_sek now
  bool drawnSecondOption = true; // show_sek at the last drawn tick (shared by every clock)
  int second = 0;
  int drawnSecond = -1;
  int minute = 0;
  int cachedMinute = -1;
};

// A forced tick always draws. Otherwise nothing is drawn while the window is hidden, nor
// when neither the second (if shown), the minute nor the second-hand option changed.
bool TickNeedsFrame(bool forced, const FrameState& s);

}  // namespace clk
