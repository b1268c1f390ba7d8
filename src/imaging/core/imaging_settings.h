// The stored settings of the picture boxes: the program logo the user dropped on the banner,
// and the key under which the news loader keeps a downloaded logo.
#pragma once

#include "system/core/setting_rows.h"

namespace imaging {

inline constexpr sys::TextSetting kLogoSetting{"Start", "Logo", ""};
// In the download flags and paths (system settings).
inline constexpr char kLogoDownloadKey[] = "Programmlogo";

}  // namespace imaging
