// What the installer copy of a package writes into the receiver's settings: the carried table,
// then the picture, clock, flake and logo names turned into paths below the install folder, and
// the receiver's limits for the snow.
#pragma once
#include <string>
#include <vector>

#include "package/core/package_settings.h"

namespace package {

struct SettingWrite {
  std::string section, key, value;
};

// The writes in the order they are made. `installFolder` is normalised ("/" -> "\", doubled
// "\\" collapsed) first. A record name that extraction would refuse yields an empty path.
std::vector<SettingWrite> PlanPackageSettings(const PackageSettings& carried, const std::string& installFolder);

// "/" turned into "\" and every doubled "\\" collapsed.
std::string NormaliseInstallPath(std::string path);

}  // namespace package
