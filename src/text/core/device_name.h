// Names Windows takes for a device whatever folder they stand in ("CON", "com1.txt"): a file of
// such a name cannot be made, and opening one reaches the device.
#pragma once
#include <string_view>

namespace text {

// True when `component` (one path component, no separators) names a device: the part before
// its first dot, blanks before that dot not counting, in any letter case.
bool IsDeviceName(std::string_view component);

}  // namespace text
