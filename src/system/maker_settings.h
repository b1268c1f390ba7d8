// The maker's web addresses as this installation has them stored.
#pragma once
#include "system/core/maker_addresses.h"

namespace sys {

class SettingsStore;

// From section "Hersteller" ("schema", "domain1", "domain2"), with their defaults.
MakerAddresses LoadMakerAddresses(SettingsStore& store);

}  // namespace sys
