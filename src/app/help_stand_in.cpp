/*
 * Does nothing and returns at once, so no window appears.
 */
#include "app/help_stand_in.h"

namespace app::stand_in {

void OpenHelp(const std::string&, const std::string&) {}

}  // namespace app::stand_in
