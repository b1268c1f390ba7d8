/*
 * Derives the registry path and the mirror's file name from ProgramName() and builds the
 * process-wide store on first use.
 */
#include "system/settings_store.h"

#include "system/program_name.h"

namespace sys {

std::string RegistryPath() { return "Software\\Brightmoor\\" + ProgramName(); }

std::string MirrorFileName() { return ProgramName() + ".ini"; }

SettingsStore::SettingsStore() : backend_(), values_(backend_, RegistryPath(), MirrorFileName()) {}

SettingsStore& Settings() {
  static SettingsStore store;
  return store;
}

}  // namespace sys
