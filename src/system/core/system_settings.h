// The stored settings of the system layer: the maker's addresses, and the downloaded files'
// settings shared by the news loader that fetches them and the features that show them (clock
// pictures, screensaver pictures, the logo), one key per file or source.
#pragma once

#include "system/core/setting_rows.h"

namespace sys {

// The scheme and the two domains the maker's addresses are built from.
inline constexpr char kMakerSection[] = "Hersteller";
inline constexpr TextSetting kMakerSchemeSetting{kMakerSection, "schema", "https://"};
inline constexpr TextSetting kMakerDomain1Setting{kMakerSection, "domain1", "brightmoor.example"};
inline constexpr TextSetting kMakerDomain2Setting{kMakerSection, "domain2", "glimmerfall.example"};

// Whether a file or source is to be downloaded (non-zero: yes).
inline constexpr IntSettingGroup kDownloadFlags{"Download", 0, -1, -1};
// A clock picture's download flag: this prefix and the picture's role name.
inline constexpr char kClockPictureDownloadPrefix[] = "Desktopuhr ";
// Where a downloaded file was put.
inline constexpr TextSettingGroup kDownloadPaths{"DownloadPath", ""};
// When a file was last downloaded (seconds, as the loader counts them; 0: never).
inline constexpr IntSettingGroup kDownloadTimes{"DownloadInterval", 0, -1, -1};
// Before when a file's server asked not to be asked again (same seconds; 0: no such wish).
inline constexpr IntSettingGroup kDownloadRetryTimes{"DownloadRetryAfter", 0, -1, -1};
// The captions of downloaded pictures, under the picture's key.
inline constexpr TextSettingGroup kDownloadCaptions{"BilderInfo", ""};

}  // namespace sys
