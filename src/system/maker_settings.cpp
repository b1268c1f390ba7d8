#include "system/maker_settings.h"

#include "system/settings_store.h"

namespace sys {

MakerAddresses LoadMakerAddresses() {
  SettingsStore& s = Settings();
  return BuildMakerAddresses(s.GetString(kMakerSection, "schema", kDefaultScheme),
                             s.GetString(kMakerSection, "domain1", kDefaultDomain1),
                             s.GetString(kMakerSection, "domain2", kDefaultDomain2));
}

}  // namespace sys
