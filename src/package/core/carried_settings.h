// The settings a package carries: the sender's texts in "FüerFreunde" (what the dialog asks
// for, and what travels with an "IN" after the key), the values copied as they are, and the
// receiver's limits for the snow. The rows of the carried values are their owners'.
#pragma once
#include <string>

#include "clock/core/clock_options.h"
#include "clock/core/skin_roles.h"
#include "imaging/core/imaging_settings.h"
#include "screensaver/core/screensaver_settings.h"
#include "snow/core/snow_options.h"
#include "system/core/setting_rows.h"
#include "ticker/core/ticker_settings.h"

namespace package {

inline constexpr char kFriendsSection[] = "FüerFreunde";

// The package dialog's texts, with the defaults it shows; "s5" keeps the ticker address.
inline constexpr sys::TextSetting kSenderNameSetting{kFriendsSection, "s1", "Anton Anonym"};
inline constexpr sys::TextSetting kSenderHomepageSetting{kFriendsSection, "s2", "Keine"};
inline constexpr sys::TextSetting kSenderThemeSetting{kFriendsSection, "s3", "für dein Desktop"};
inline constexpr sys::TextSetting kSenderMessageSetting{
    kFriendsSection, "s4",
    "Hallo ...,\r\n\r\nIch habe dieses nette Programm für dich individuell angepasst.\r\n"
    ".............................\r\n\r\nViel Spaß damit !"};
inline constexpr sys::TextSetting kSenderTickerSetting{kFriendsSection, "s5", ""};
// What the receiver's program keeps of them: "s1IN" ... "s5IN".
inline constexpr sys::TextSetting kReceivedNameSetting{kFriendsSection, "s1IN", ""};
inline constexpr sys::TextSetting kReceivedHomepageSetting{kFriendsSection, "s2IN", ""};
inline constexpr sys::TextSetting kReceivedThemeSetting{kFriendsSection, "s3IN", ""};
inline constexpr sys::TextSetting kReceivedMessageSetting{kFriendsSection, "s4IN", ""};
inline constexpr sys::TextSetting kReceivedTickerSetting{kFriendsSection, "s5IN", ""};

// The package copies the sender's texts as they are stored (empty when missing, not the
// dialog's defaults) to the keys the receiver keeps them under.
struct CarriedText {
  sys::SettingKey sent;
  const sys::TextSetting& received;
};
inline constexpr CarriedText kCarriedTexts[] = {
    {sys::KeyOf(kSenderNameSetting), kReceivedNameSetting},
    {sys::KeyOf(kSenderHomepageSetting), kReceivedHomepageSetting},
    {sys::KeyOf(kSenderThemeSetting), kReceivedThemeSetting},
    {sys::KeyOf(kSenderMessageSetting), kReceivedMessageSetting},
    {sys::KeyOf(kSenderTickerSetting), kReceivedTickerSetting},
};

// The clock's window keys "Show" and "Top" travel from the clock's own section too.
inline constexpr sys::SettingKey kClockShownKey{clk::kDesktopClockSection, "Show"};
inline constexpr sys::SettingKey kClockTopmostKey{clk::kDesktopClockSection, "Top"};
inline constexpr sys::SettingKey kListPictureCountKey{clk::kListSection, "Bilder"};

// Read from the sender's store as text (empty when missing) and written as they came, in this
// order, unless noted.
inline constexpr sys::SettingKey kCarriedClockValues[] = {
    sys::KeyOf(clk::kWidthSetting), sys::KeyOf(clk::kHeightSetting), sys::KeyOf(clk::kTrZbSetting),
    sys::KeyOf(clk::kTrBgSetting),  sys::KeyOf(clk::kShowSekSetting), kClockShownKey,
    kClockTopmostKey,               sys::KeyOf(clk::kShownSetting),  sys::KeyOf(clk::kTopmostSetting),
    sys::KeyOf(clk::kFixedSetting),
};
inline constexpr sys::SettingKey kCarriedSaverValues[] = {
    sys::KeyOf(screensaver::kIntervalSetting), sys::KeyOf(ticker::kDisplayModeSetting)};
// Collected but written anew by the installer (the pictures are renumbered).
inline constexpr sys::SettingKey kCollectedOnlyValues[] = {sys::KeyOf(screensaver::kPictureCountSetting),
                                                           kListPictureCountKey};
inline constexpr sys::SettingKey kCarriedSnowValues[] = {
    sys::KeyOf(snow::kFlakeSetting),       sys::KeyOf(snow::kRunSetting),        sys::KeyOf(snow::kRunNameSetting),
    sys::KeyOf(snow::kMotionModeSetting), sys::KeyOf(snow::kMotionNameSetting), sys::KeyOf(snow::kSpeedSetting),
    sys::KeyOf(snow::kCountSetting),
};

// A clock picture's use flag, carried as the text it is; missing, it reads as not used.
inline sys::TextSetting CarriedPictureUse(int role) {
  return sys::TextSetting{clk::kDesktopClockSection, clk::PictureUseSetting(role).key, "0"};
}

// The receiver gets at most 10 flakes and a pause of at most 30 seconds.
inline constexpr int kReceivedSnowSpeedLimit = 30;
inline constexpr int kReceivedSnowCountLimit = 10;

}  // namespace package
