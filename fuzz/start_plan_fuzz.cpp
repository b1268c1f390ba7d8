// Command lines come from web pages through "flurrix:" links: whatever they hold, the
// analysis must not fail, and a link must never turn into another kind of start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/core/start_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string commandLine(reinterpret_cast<const char*>(data), size);
  for (const char* program : {"C:\\G\\Glimmerfall.exe", "C:\\G\\Glimmerfall.scr"}) {
    const app::StartPlan plan = app::AnalyseCommandLine(commandLine, program);
    if (plan.link && (plan.help || plan.uninstallSwitch || plan.background || plan.mode != app::RunMode::Normal))
      std::abort();
    if (plan.background && commandLine.size() >= 5) std::abort();
  }
  return 0;
}
