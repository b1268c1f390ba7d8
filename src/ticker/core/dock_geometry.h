// The ticker bar's own geometry without a window: its height and the button layout. The
// docking geometry it shares with every docked window is fw's (framework/core/dock_geometry.h).
#pragma once
#include "framework/core/dock_geometry.h"

namespace ticker {

using fw::Box;
using fw::kEdgeFloat;
using fw::kEdgeLeft;
using fw::kEdgeRight;
using fw::kEdgeTop;
using fw::kEdgeBottom;
using fw::kTopAndBottom;
using fw::kEdgeDistance;
using fw::ShellEdge;
using fw::EdgeUnderCursor;
using fw::ProposeDockRect;
using fw::ReapplySize;
using fw::Travel;
using fw::kSliverPixels;
using fw::kSlideInMs;
using fw::kSlideOutMs;
using fw::SlideTravel;
using fw::SlideFrame;
using fw::BorderAt;
using fw::StartsDrag;

constexpr int kMinBarHeight = 20;
constexpr int kMaxBarHeight = 64;
constexpr int kDefaultBarHeight = 22;
int ClampBarHeight(int height);
// The height used when none is stored: 22 pixels at 96 dpi, scaled to `dpi` and made even so
// that the "Größe" menu has it; within the limits.
int DefaultBarHeight(int dpi);
// The "Größe" menu: commands 9001 ... 9023 give 20 ... 64 pixels.
constexpr int kFirstSizeCommand = 9001;
constexpr int kLastSizeCommand = 9023;
int HeightOfSizeCommand(int command);
int SizeCommandOfHeight(int height);  // 0 when no menu item has that height

// Button and strip places in a client area of width w, height h: left buttons from x = 0 in
// steps of 24 (23 wide), right buttons from the right edge in steps of 24. At another DPI the
// step grows with it (ButtonStep), so that the larger icons fit.
constexpr int kButtonStep = 24;
int ButtonStep(int dpi);
Box LeftButtonBox(int index, int h, int step = kButtonStep);
Box RightButtonBox(int index, int w, int h, int step = kButtonStep);
Box StripBox(int leftButtons, int rightButtons, int w, int h, int step = kButtonStep);

}  // namespace ticker
