// What the installer copy of a package writes into the receiver's settings: the carried table,
// then the picture, clock, flake and logo names turned into paths below the install folder, and
// the receiver's limits for the snow.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "package/core/package_settings.h"

namespace package {

struct SettingWrite {
  std::string section, key, value;
};

// Tells whether the record of that name was extracted.
using RecordWritten = std::function<bool(const std::string& name)>;

// The writes in the order they are made. `installFolder` is normalised ("/" -> "\", doubled
// "\\" collapsed) first. A record name that extraction would refuse yields an empty path. With
// `written`, a record that was not extracted is not written at all: its picture leaves the
// slideshow list, its clock image, flake or logo setting stays empty.
std::vector<SettingWrite> PlanPackageSettings(const PackageSettings& carried, const std::string& installFolder,
                                              const RecordWritten& written = nullptr);

// "/" turned into "\" and every doubled "\\" collapsed.
std::string NormaliseInstallPath(std::string path);

}  // namespace package
