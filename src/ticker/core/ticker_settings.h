// Every stored setting of the news ticker: "Ticker" (address, schedule, speed, bar shown, the
// loader's folders), the strip colours in "TickerColor", the bar height in "DockBar", the
// display mode kept in the screensaver's "BSS", and the user's own sources. The ticker pages,
// the strip, the bar, the loader and the screensaver's ticker line read and write through
// these rows only.
#pragma once

#include "system/core/setting_rows.h"
#include "ticker/core/dock_geometry.h"
#include "ticker/core/strip_motion.h"

namespace ticker {

inline constexpr char kTickerSection[] = "Ticker";
inline constexpr char kStyleSection[] = "TickerColor";
inline constexpr char kDockBarSection[] = "DockBar";
// The display mode is kept with the screensaver's options.
inline constexpr char kDisplayModeSection[] = "BSS";
inline constexpr char kOwnSourcesSection[] = "Eigene-Newsquellen";
inline constexpr char kOwnSourcesEnabledSection[] = "Eigene-Newsquellen_Laden";

// The ticker INI's address; "UrlOK" the last one that loaded.
inline constexpr sys::TextSetting kUrlSetting{kTickerSection, "Url", ""};
inline constexpr sys::TextSetting kUrlOkSetting{kTickerSection, "UrlOK", ""};
// Written by the loader: the program folder it worked in and its overview page.
inline constexpr sys::TextSetting kWorkFolderSetting{kTickerSection, "WD", ""};
inline constexpr sys::TextSetting kOverviewPageSetting{kTickerSection, "NewsVD", ""};
inline constexpr sys::IntSetting kShowBarSetting{kTickerSection, "show", 0, -1, -1};
inline constexpr sys::IntSetting kLastUpdateSetting{kTickerSection, "last_update", 0, -1, -1};
// Hours between automatic updates (0: none) and days of news kept.
inline constexpr sys::IntSetting kAutoUpdateSetting{kTickerSection, "m_auto_update", 0, 0, 48};
inline constexpr sys::IntSetting kLastNewsSetting{kTickerSection, "m_last_news", 5, 0, 20};
inline constexpr sys::IntSetting kSpeedSetting{kTickerSection, "m_speed", kDefaultSpeed, kMinSpeed, kMaxSpeed};
// Bytes of one news source: feeds today often run to several hundred KB. Below the lower
// bound a feed keeps only a few items; the upper one bounds what one source may cost.
inline constexpr sys::IntSetting kNewsBodyLimitSetting{kTickerSection, "news_body_limit", 2 * 1024 * 1024, 25000,
                                                       16 * 1024 * 1024};

// The strip colours; without "sys" the defaults are the colours in use.
inline constexpr sys::IntSetting kSystemColoursSetting{kStyleSection, "sys", 1, -1, -1};
inline constexpr sys::IntSetting kBackgroundSetting{kStyleSection, "bg", 0, -1, -1};
inline constexpr sys::IntSetting kTextColourSetting{kStyleSection, "fg", 0, -1, -1};
inline constexpr sys::IntSetting kHoverColourSetting{kStyleSection, "h", 0, -1, -1};
inline constexpr sys::IntSetting kVisitedColourSetting{kStyleSection, "v", 0, -1, -1};
inline constexpr sys::TextSetting kFontSetting{kStyleSection, "font", "Arial"};

// The bar's height in pixels; its default (22 at 96 dpi) follows the DPI of the bar's monitor.
inline constexpr sys::IntSetting kBarHeightSetting{kDockBarSection, "CY", 22, kMinBarHeight, kMaxBarHeight};
// The screensaver's ticker line reads it unclamped and limits it itself.
inline constexpr sys::IntSetting kScreensaverBarHeightSetting{kDockBarSection, "CY", 22, -1, -1};

// 0 scroll, kFadeMode fade. The settings page and the bar read fading as the default ...
inline constexpr sys::IntSetting kDisplayModeSetting{kDisplayModeSection, "t_mode", kFadeMode, -1, -1};
// ... the screensaver's ticker line scrolling.
inline constexpr sys::IntSetting kScreensaverModeSetting{kDisplayModeSection, "t_mode", 0, -1, -1};

// The user's own sources: the address under the source's name, and whether it is loaded.
inline constexpr sys::TextSettingGroup kOwnSources{kOwnSourcesSection, ""};
inline constexpr sys::IntSettingGroup kOwnSourcesEnabled{kOwnSourcesEnabledSection, 0, -1, -1};

// Registry subkeys below the store's path, read and written without the store: the remembered
// contents of the own-sources page and the address list of the ticker page.
inline constexpr char kRememberedControlsKey[] = "RSS-Set";
inline constexpr char kAddressHistoryKey[] = "m_cb4_url";

}  // namespace ticker
