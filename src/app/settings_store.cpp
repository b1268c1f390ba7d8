/*
 * Creates the one SettingsStore on first use and derives both its registry path and its mirror
 * file name from the program name.
 */
#include "app/settings_store.h"

#include "app/program_name.h"

namespace app {

std::string RegistryPath() { return "Software\\Brightmoor\\" + ProgramName(); }

std::string MirrorFileName() { return ProgramName() + ".ini"; }

SettingsStore::SettingsStore() : backend_(), values_(backend_, RegistryPath(), MirrorFileName()) {}

SettingsStore& Settings() {
  static SettingsStore store;
  return store;
}

}  // namespace app
