/*
 * Joins program name, version and "Free" into the window title.
 */
#include "app/core/program_info.h"

namespace app {

std::string MainWindowTitle(const std::string& programName) {
  return programName + " " + kProgramVersion + " Free";
}

}  // namespace app
