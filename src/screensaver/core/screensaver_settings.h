// Every stored setting of the screensaver: its options in "BSS", the user's pictures in "BS"
// with their captions in "BSTXT", and the count of downloaded pictures. The screensaver page,
// the screensaver window and the slideshow read and write through these rows only.
#pragma once
#include <string>

#include "system/core/system_settings.h"
#include "system/core/setting_rows.h"

namespace screensaver {

inline constexpr char kSaverSection[] = "BSS";
inline constexpr char kPictureSection[] = "BS";
inline constexpr char kCaptionSection[] = "BSTXT";

inline constexpr sys::IntSetting kClockOnSetting{kSaverSection, "bs_uhr", 1, -1, -1};
inline constexpr sys::IntSetting kFlakesOnSetting{kSaverSection, "bs_flock", 1, -1, -1};
inline constexpr sys::IntSetting kRandomOrderSetting{kSaverSection, "bs_bg_img", 1, -1, -1};
inline constexpr sys::IntSetting kFrameOnSetting{kSaverSection, "bs_bg_img_rahmen", 1, -1, -1};
inline constexpr sys::IntSetting kTickerOnSetting{kSaverSection, "bs_ticker", 0, -1, -1};
inline constexpr sys::IntSetting kUseFolderSetting{kSaverSection, "UseImgFolder", 0, -1, -1};
inline constexpr sys::TextSetting kFolderSetting{kSaverSection, "ImgFolder", ""};
// The picture change: an index of the page's list (0: no pictures).
inline constexpr sys::IntSetting kIntervalSetting{kSaverSection, "Bildertausch", 2, -1, -1};
inline constexpr sys::IntSetting kPictureCountSetting{kSaverSection, "Bilder", 0, -1, -1};
inline constexpr sys::IntSetting kCaptionsOnSetting{kPictureSection, "Bildinfo", 0, -1, -1};

// The user's pictures and their captions under PictureKey(0 .. count - 1).
inline constexpr sys::TextSettingGroup kPicturePaths{kPictureSection, ""};
inline constexpr sys::TextSettingGroup kPictureCaptions{kCaptionSection, ""};
// The downloaded pictures: their count in "Download"; paths and captions under PictureKey(1 ..).
inline constexpr sys::IntSetting kDownloadedPictureCountSetting{sys::kDownloadFlags.section, "Bilder", 0, -1, -1};

// "Bild" + the number.
inline constexpr char kPictureKeyPrefix[] = "Bild";
inline std::string PictureKey(int number) { return kPictureKeyPrefix + std::to_string(number); }

}  // namespace screensaver
