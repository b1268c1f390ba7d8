// The ticker's settings table: each row where the program keeps it, with its default and
// bounds; the keys two readers share keep a row each with that reader's default.
#include "ticker/core/ticker_settings.h"

#include <gtest/gtest.h>

#include "native_support/setting_row_checks.h"

namespace {

using testsupport::ExpectRow;

TEST(TickerSettings, RowsHaveTheirDefaultsAndBounds) {
  const testsupport::IntRowLine ints[] = {
      {ticker::kShowBarSetting, "Ticker", "show", 0, -1, -1},
      {ticker::kLastUpdateSetting, "Ticker", "last_update", 0, -1, -1},
      {ticker::kAutoUpdateSetting, "Ticker", "m_auto_update", 0, 0, 48},
      {ticker::kLastNewsSetting, "Ticker", "m_last_news", 5, 0, 20},
      {ticker::kSpeedSetting, "Ticker", "m_speed", 20, 10, 150},
      {ticker::kNewsBodyLimitSetting, "Ticker", "news_body_limit", 2 * 1024 * 1024, 25000, 16 * 1024 * 1024},
      {ticker::kSystemColoursSetting, "TickerColor", "sys", 1, -1, -1},
      {ticker::kBackgroundSetting, "TickerColor", "bg", 0, -1, -1},
      {ticker::kTextColourSetting, "TickerColor", "fg", 0, -1, -1},
      {ticker::kHoverColourSetting, "TickerColor", "h", 0, -1, -1},
      {ticker::kVisitedColourSetting, "TickerColor", "v", 0, -1, -1},
      // One height, two readers: the bar clamps it, the screensaver's line limits it itself.
      {ticker::kBarHeightSetting, "DockBar", "CY", 22, 20, 64},
      {ticker::kScreensaverBarHeightSetting, "DockBar", "CY", 22, -1, -1},
      // One display mode, two readers: the page and the bar fade, the screensaver scrolls.
      {ticker::kDisplayModeSetting, "BSS", "t_mode", 1, -1, -1},
      {ticker::kScreensaverModeSetting, "BSS", "t_mode", 0, -1, -1},
  };
  for (const auto& line : ints) ExpectRow(line);
  const testsupport::TextRowLine texts[] = {
      {ticker::kUrlSetting, "Ticker", "Url", ""},
      {ticker::kUrlOkSetting, "Ticker", "UrlOK", ""},
      {ticker::kWorkFolderSetting, "Ticker", "WD", ""},
      {ticker::kOverviewPageSetting, "Ticker", "NewsVD", ""},
      {ticker::kFontSetting, "TickerColor", "font", "Arial"},
  };
  for (const auto& line : texts) ExpectRow(line);
}

TEST(TickerSettings, OwnSourcesAreKeptUnderTheirName) {
  sys::MemorySettingsBackend backend;
  sys::SettingsValues store{backend, "Software\\Brightmoor\\Glimmerfall", "Glimmerfall.ini"};
  store.Put(ticker::kOwnSources, "Wetter", "https://wetter.example/rss");
  store.Put(ticker::kOwnSourcesEnabled, "Wetter", 1);
  EXPECT_EQ(store.GetString("Eigene-Newsquellen", "Wetter", ""), "https://wetter.example/rss");
  EXPECT_EQ(store.GetString("Eigene-Newsquellen_Laden", "Wetter", ""), "1");
  EXPECT_EQ(store.Get(ticker::kOwnSourcesEnabled, "Andere"), 0);
  EXPECT_EQ(store.Delete(ticker::kOwnSources, "Wetter"), 0);
  EXPECT_EQ(store.Get(ticker::kOwnSources, "Wetter"), "");
}

}  // namespace
