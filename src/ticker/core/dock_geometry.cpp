/*
 * Works out the bar's height and the boxes of its buttons and strip as plain pixel arithmetic,
 * without keeping any state.
 */
#include "ticker/core/dock_geometry.h"

#include "framework/core/dpi_scale.h"

namespace ticker {

int ClampBarHeight(int height) {
  return height < kMinBarHeight ? kMinBarHeight : height > kMaxBarHeight ? kMaxBarHeight : height;
}

int DefaultBarHeight(int dpi) {
  const int scaled = fw::ScaleForDpi(kDefaultBarHeight, dpi);
  return ClampBarHeight(scaled + scaled % 2);
}

int ButtonStep(int dpi) { return fw::ScaleForDpi(kButtonStep, dpi); }

int HeightOfSizeCommand(int command) { return 2 * command - 17982; }

// Odd heights are refused because the halving would round them: 21 would otherwise give 9001, the
// command for 20.
int SizeCommandOfHeight(int height) {
  if (height < kMinBarHeight || height > kMaxBarHeight || height % 2 != 0) return 0;
  return (height + 17982) / 2;
}

Box LeftButtonBox(int index, int h, int step) {
  const int x = step * index;
  return {x, 2, x + step - 1, 2 + (h - 4)};
}

Box RightButtonBox(int index, int w, int h, int step) {
  const int x = w - step * (index + 1);
  return {x, 2, x + step, 2 + (h - 4)};
}

// With w 400, two left buttons and one right, it spans 48 to 376, where RightButtonBox starts.
Box StripBox(int leftButtons, int rightButtons, int w, int h, int step) {
  const int x = step * leftButtons;
  return {x, 3, x + (w - step * (leftButtons + rightButtons)), 3 + (h - 6)};
}

}  // namespace ticker
