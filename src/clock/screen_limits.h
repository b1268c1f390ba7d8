// The screens' limits for the clock's size.
#pragma once

namespace clk {

// The shorter side of the largest monitor: the largest clock that fits on a screen.
int LargestScreenSide();

}  // namespace clk
