/*
 * Computes what the strip shows at each tick; the caller keeps the StripPosition and does the
 * drawing. When scrolling, LayOutOffsets must have run for the current widths before PlanScroll
 * and HitTest use the offsets. When fading, ValidCurrent comes before drawing, FadeColour gives
 * the colour and AdvanceFade follows.
 */
#include "ticker/core/strip_motion.h"

namespace ticker {

Colour Blend(Colour bg, Colour fg, int s) {
  if (s <= 0) return bg;
  if (s >= kFadeFullIn) return fg;
  Colour out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int b = static_cast<int>((bg >> shift) & 0xFF);
    const int f = static_cast<int>((fg >> shift) & 0xFF);
    // Signed, as b - f may be negative: from 0 to 255 at s = 50 gives 0 + 127. The result stays
    // between b and f, so no channel spills into the next.
    const int c = b - (b - f) * s / kFadeFullIn;
    out |= static_cast<Colour>(c) << shift;
  }
  return out;
}

Colour FadeColour(Colour bg, Colour fg, int fadeStep) {
  // Step 1450 blends with 50, half faded; past 1500 the value is negative and Blend returns the
  // background.
  return fadeStep <= kFadeTurn ? Blend(bg, fg, fadeStep) : Blend(bg, fg, kFadeEnd - fadeStep);
}

int ClampSpeed(int ms) { return ms < kMinSpeed ? kMinSpeed : ms > kMaxSpeed ? kMaxSpeed : ms; }

void LayOutOffsets(NewsItemList& items, int separatorWidth) {
  std::int32_t next = 0;
  for (NewsItem& item : items) {
    item.offset = next;
    next += item.width + separatorWidth;
  }
}

ScrollPass PlanScroll(const NewsItemList& items, int scrollOffset, int clientWidth, int separatorWidth) {
  ScrollPass pass;
  int end = 0;
  for (const NewsItem& item : items) {
    ++pass.drawn;
    end = item.offset - scrollOffset + item.width + separatorWidth;
    // This item reaches past the right edge but is partly visible or next in line, so it is
    // already counted.
    if (end > clientWidth) return pass;
  }
  // Every item was drawn: once the last one has left on the left, start again on the right.
  // An empty list has nothing to wait for.
  pass.restart = items.Empty() || end < 0;
  return pass;
}

int ValidCurrent(int current, std::size_t count) {
  // An empty list also gives 0, which is no valid index there.
  return current < 0 || static_cast<std::size_t>(current) >= count ? 0 : current;
}

int HitTest(const StripPosition& position, const NewsItemList& items, int x, int y, int clientHeight) {
  if (position.mode == kFadeMode)
    return position.current >= 0 && static_cast<std::size_t>(position.current) < items.Size() ? position.current : -1;
  if (y < 0 || y >= clientHeight) return -1;
  for (std::size_t i = 0; i < items.Size(); ++i) {
    const int left = items[i].offset - position.scrollOffset;
    if (x >= left && x < left + items[i].width) return static_cast<int>(i);
  }
  return -1;
}

void StepPosition(StripPosition& position, bool forward, int clientWidth) {
  if (position.mode == kFadeMode) {
    position.fadeStep = 0;
    // May leave the range at either end; ValidCurrent then turns it into 0, so a step back from
    // the first title shows the first again.
    position.current += forward ? 1 : -1;
  } else {
    position.scrollOffset += forward ? -(clientWidth / 2) : clientWidth / 2;
  }
}

void AdvanceFade(StripPosition& position) {
  // Tested before the increment: 1500 becomes 1510, and the next call moves to the following title
  // at step 10.
  if (position.fadeStep > kFadeEnd) {
    position.fadeStep = 0;
    ++position.current;
  }
  position.fadeStep += kFadeIncrement;
}

int ScaleScrollOffset(int scrollOffset, int newHeight, int oldHeight) {
  if (oldHeight <= 0) return scrollOffset;
  // The product is formed in 64 bits, then divided: 300 at height 20 becomes 450 at height 30.
  return static_cast<int>(static_cast<std::int64_t>(scrollOffset) * newHeight / oldHeight);
}

FadeFit FitFadeTitle(int titleWidth, int separatorWidth, int clientWidth) {
  if (titleWidth + 2 * separatorWidth <= clientWidth) return FadeFit::WithSeparators;
  if (titleWidth <= clientWidth) return FadeFit::TitleOnly;
  return FadeFit::Ellipsis;
}

}  // namespace ticker
