// The virtual screen: the rectangle round every monitor. With a monitor left of or above the
// primary one its corner has negative coordinates.
#pragma once
#include "framework/win32.h"

namespace fw {

RECT VirtualScreenRect();

}  // namespace fw
