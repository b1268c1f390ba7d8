/*
 * Wraps the two platforms' reentrant conversions, which differ in argument order and success
 * value.
 */
#include "system/core/local_time.h"

namespace sys {

bool LocalTime(std::time_t moment, std::tm& local) {
  local = std::tm{};
#if defined(_WIN32)
  return localtime_s(&local, &moment) == 0;
#else
  return localtime_r(&moment, &local) != nullptr;
#endif
}

}  // namespace sys
