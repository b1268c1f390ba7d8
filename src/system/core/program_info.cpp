/*
 * Puts the window title together from the given name and the version constant.
 */
#include "system/core/program_info.h"

namespace sys {

std::string MainWindowTitle(const std::string& programName) {
  return programName + " " + kProgramVersion + " Free";
}

}  // namespace sys
