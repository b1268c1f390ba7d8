/*
 * Builds command lines with the program path quoted, so blanks cannot split it.
 */
#include "app/core/registration_text.h"

namespace app {

std::string AutostartValueText(const std::string& programPath) { return "\"" + programPath + "\" -bg"; }

std::string UrlCommandText(const std::string& programPath) { return "\"" + programPath + "\" \"%1\""; }

}  // namespace app
