/*
 * Reports every command line as not handled, without looking at it.
 */
#include "app/package_start_stand_in.h"

namespace app::stand_in {

bool PackageStart(const std::string&) { return false; }

}  // namespace app::stand_in
