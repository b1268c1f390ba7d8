/*
 * Returns false for every command line, so no start is handled here.
 */
#include "app/install_stand_in.h"

namespace app::stand_in {

bool InstallDispatch(const std::string&) { return false; }

}  // namespace app::stand_in
