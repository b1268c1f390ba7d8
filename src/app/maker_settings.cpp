/*
 * Reads the scheme and two domains from one settings section, each with its own default, and
 * passes them to BuildMakerAddresses.
 */
#include "app/maker_settings.h"

#include "app/settings_store.h"

namespace app {

MakerAddresses LoadMakerAddresses() {
  SettingsStore& s = Settings();
  return BuildMakerAddresses(s.GetString(kMakerSection, "schema", kDefaultScheme),
                             s.GetString(kMakerSection, "domain1", kDefaultDomain1),
                             s.GetString(kMakerSection, "domain2", kDefaultDomain2));
}

}  // namespace app
