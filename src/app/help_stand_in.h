// Stand-in for the help window: "-help" already ends the start the way it will with the real
// window, which is not built yet.
#pragma once
#include <string>

namespace app::stand_in {

// Shows the help modally with that title, opened at `anchor` ("#topic" or empty).
void OpenHelp(const std::string& title, const std::string& anchor);

}  // namespace app::stand_in
