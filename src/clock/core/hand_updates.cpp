/*
 * Plans hand strokes as data, in the order they are to be carried out. DecideOverlayTick says what
 * a tick needs, and PlanHandUpdate lists the strokes from the last and current times. Neither
 * keeps state, so the caller has to remember the time last drawn.
 */
#include "clock/core/hand_updates.h"

namespace clk {

HandStrokes PlanHandUpdate(const HandTime& last, const HandTime& now, const ShownHands& shown, bool full) {
  HandStrokes strokes;
  if (full) {
    if (shown.hour) strokes.Add({HandKind::Hour, now.hour, true});
    if (shown.minute) strokes.Add({HandKind::Minute, now.minute, true});
    if (shown.second) strokes.Add({HandKind::Second, now.second, true});
    return strokes;
  }
  if (now.hour == last.hour && now.minute == last.minute) {
    if (shown.second) {
      strokes.Add({HandKind::Second, last.second, false});
      strokes.Add({HandKind::Second, now.second, true});
    }
    return strokes;
  }
  // Hands come off in the reverse of the order they go on: the second hand is first off and last
  // on.
  if (shown.second) strokes.Add({HandKind::Second, last.second, false});
  if (shown.minute) strokes.Add({HandKind::Minute, last.minute, false});
  if (shown.hour) strokes.Add({HandKind::Hour, last.hour, false});
  if (shown.hour) strokes.Add({HandKind::Hour, now.hour, true});
  if (shown.minute) strokes.Add({HandKind::Minute, now.minute, true});
  if (shown.second) strokes.Add({HandKind::Second, now.second, true});
  return strokes;
}

OverlayTick DecideOverlayTick(const HandTime& seen, const HandTime& now, bool secondShown) {
  OverlayTick t;
  t.repaintAll = now.hour != seen.hour || now.minute != seen.minute;
  // With the second hand hidden, a minute change sets both repaintAll and storeOnly.
  if (!(now == seen)) {
    t.drawHands = secondShown;
    t.storeOnly = !secondShown;
  }
  return t;
}

}  // namespace clk
