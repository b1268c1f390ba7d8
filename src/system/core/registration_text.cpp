/*
 * Builds command lines with the program path quoted, so a path with blanks stays one argument.
 */
#include "system/core/registration_text.h"

namespace sys {

std::string AutostartValueText(const std::string& programPath) { return "\"" + programPath + "\" -bg"; }

std::string UrlCommandText(const std::string& programPath) { return "\"" + programPath + "\" \"%1\""; }

}  // namespace sys
