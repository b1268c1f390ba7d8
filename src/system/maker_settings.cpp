/*
 * Reads the scheme and both domains from the store and lets BuildMakerAddresses turn them into the
 * addresses.
 */
#include "system/maker_settings.h"

#include "system/core/system_settings.h"
#include "system/settings_store.h"

namespace sys {

MakerAddresses LoadMakerAddresses(SettingsStore& store) {
  return BuildMakerAddresses(store.Get(kMakerSchemeSetting), store.Get(kMakerDomain1Setting),
                             store.Get(kMakerDomain2Setting));
}

}  // namespace sys
