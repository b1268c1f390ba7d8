// The ticker strip's arithmetic without a window: fade colours, speed limits, item offsets,
// the scroll pass, hit test, the hand-driven step and the resize rule.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ticker/core/news_item.h"

namespace ticker {

constexpr int kFadeMode = 1;  // any other mode scrolls
constexpr int kMinSpeed = 10;
constexpr int kMaxSpeed = 150;
constexpr int kDefaultSpeed = 20;
constexpr int kFadeFullIn = 100;    // blend() reaches the text colour here
constexpr int kFadeTurn = 1400;     // beyond this the title fades out again
constexpr int kFadeEnd = 1500;      // past this the next title begins
constexpr int kFadeIncrement = 10;

// "   +  +  +    ": drawn after every title and around the fade-mode title.
inline constexpr char kSeparator[] = "   +  +  +    ";
inline constexpr int kSeparatorLength = sizeof kSeparator - 1;

// Colours in the Windows layout 0x00BBGGRR.
using Colour = std::uint32_t;

// bg for s <= 0, fg for s >= 100, otherwise per channel bg - (bg - fg) * s / 100 (toward zero).
Colour Blend(Colour bg, Colour fg, int s);
// The fade-mode text colour at `fadeStep`: fades in up to 100, holds, fades out after 1400.
Colour FadeColour(Colour bg, Colour fg, int fadeStep);

int ClampSpeed(int ms);

// First offset 0, each next one previous offset + previous width + separator width.
void LayOutOffsets(NewsItemList& items, int separatorWidth);

// What one scroll tick draws (items [0, drawn)) and whether the line starts again at the
// right edge because all of it has left the window. `scrollOffset` is the value after the
// tick's one-pixel move.
struct ScrollPass {
  std::size_t drawn = 0;
  bool restart = false;
};
ScrollPass PlanScroll(const NewsItemList& items, int scrollOffset, int clientWidth, int separatorWidth);

// The position state that the step and hit test work on.
struct StripPosition {
  int mode = kFadeMode;
  int fadeStep = 0;
  int current = 0;
  int scrollOffset = 0;
};

// Fade mode: the shown title counts over the whole strip when `current` is valid. Scroll mode:
// the first item whose span [offset - scrollOffset, + width) holds x, y within the height.
int HitTest(const StripPosition& position, const NewsItemList& items, int x, int y, int clientHeight);

// Moves the display by hand: the next or previous title, or half the width.
void StepPosition(StripPosition& position, bool forward, int clientWidth);

// Fade mode bookkeeping of one tick: `current` back to 0 when out of range (before drawing),
// and the advance after drawing.
int ValidCurrent(int current, std::size_t count);
void AdvanceFade(StripPosition& position);

// The scroll offset after a resize from oldHeight to newHeight, so that the line keeps its
// place relative to the text; unchanged when there was no old height.
int ScaleScrollOffset(int scrollOffset, int newHeight, int oldHeight);

// How the fade-mode title fits into the strip.
enum class FadeFit { WithSeparators, TitleOnly, Ellipsis };
FadeFit FitFadeTitle(int titleWidth, int separatorWidth, int clientWidth);

}  // namespace ticker
