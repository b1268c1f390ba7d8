#include "clock/core/hand_updates.h"

namespace clk {

std::vector<HandStroke> PlanHandUpdate(const HandTime& last, const HandTime& now, const ShownHands& shown, bool full) {
  std::vector<HandStroke> strokes;
  if (full) {
    if (shown.hour) strokes.push_back({HandKind::Hour, now.hour, true});
    if (shown.minute) strokes.push_back({HandKind::Minute, now.minute, true});
    if (shown.second) strokes.push_back({HandKind::Second, now.second, true});
    return strokes;
  }
  if (now.hour == last.hour && now.minute == last.minute) {
    if (shown.second) {
      strokes.push_back({HandKind::Second, last.second, false});
      strokes.push_back({HandKind::Second, now.second, true});
    }
    return strokes;
  }
  if (shown.second) strokes.push_back({HandKind::Second, last.second, false});
  if (shown.minute) strokes.push_back({HandKind::Minute, last.minute, false});
  if (shown.hour) strokes.push_back({HandKind::Hour, last.hour, false});
  if (shown.hour) strokes.push_back({HandKind::Hour, now.hour, true});
  if (shown.minute) strokes.push_back({HandKind::Minute, now.minute, true});
  if (shown.second) strokes.push_back({HandKind::Second, now.second, true});
  return strokes;
}

OverlayTick DecideOverlayTick(const HandTime& seen, const HandTime& now, bool secondShown) {
  OverlayTick t;
  t.repaintAll = now.hour != seen.hour || now.minute != seen.minute;
  if (!(now == seen)) {
    t.drawHands = secondShown;
    t.storeOnly = !secondShown;
  }
  return t;
}

}  // namespace clk
