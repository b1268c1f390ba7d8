// The local calendar time of a moment, on both systems the core builds for.
#pragma once
#include <ctime>

namespace sys {

// `moment` in local time; false when the C library cannot tell it (a time before 1970 on
// Windows, a year past its range).
bool LocalTime(std::time_t moment, std::tm& local);

}  // namespace sys
