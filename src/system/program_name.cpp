/*
 * Loads the program name from the module's string table and falls back to kProgramName when
 * LoadStringA returns 0.
 */
#include "system/program_name.h"

#include "system/core/program_info.h"
#include "framework/module.h"
#include "res/app_ids.h"

namespace sys {

std::string ProgramName() {
  char text[256] = {};
  int length = ::LoadStringA(fw::Module().Instance(), IDR_PROGRAM_NAME, text, sizeof text);
  return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string(kProgramName);
}

}  // namespace sys
