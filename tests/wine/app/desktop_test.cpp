// The running desktop without the main window: the features start from the stored settings,
// go on when their pages go, switch from the tray's calls and stop with the desktop.
#include "app/desktop.h"

#include <gtest/gtest.h>

#include "framework/dialog.h"
#include "res/ticker_pages_ids.h"
#include "snow/snow_page.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "support/test_ids.h"
#include "system/settings_store.h"
#include "ticker/pages/ticker_page.h"

namespace {

TEST(Desktop, StoredSettingsStartEveryFeatureWithoutAPage) {
  testsupport::SettingsSandbox sandbox;
  // The clock and the ticker are stored as on before Start; nothing is stored for the snow, so its
  // being on below comes from its default.
  sys::Settings().PutInt("Uhr", "Show", 1);
  sys::Settings().PutInt("Ticker", "show", 1);
  app::Desktop desktop{sys::Settings()};
  desktop.Start(nullptr);
  EXPECT_TRUE(desktop.Snow().Running());
  EXPECT_TRUE(desktop.Snow().IsOn());
  // An assertion, because the next check needs this window to exist.
  ASSERT_TRUE(desktop.Clock().Clock().Hwnd());
  EXPECT_TRUE(desktop.Clock().Clock().IsVisible());
  EXPECT_TRUE(desktop.Ticker().BarShown());

  desktop.SwitchSnow();
  EXPECT_FALSE(desktop.Snow().IsOn());
  // The fallback -1 differs from the expected 0, so a value that was never written cannot pass as
  // switched off.
  EXPECT_EQ(sys::Settings().GetInt("Flock", "run", -1, -1, -1), 0);
  desktop.SwitchClock();
  EXPECT_FALSE(desktop.Clock().Clock().IsVisible());
  EXPECT_EQ(sys::Settings().GetInt("Uhr", "Show", -1, -1, -1), 0);
  desktop.SwitchTicker();
  EXPECT_FALSE(desktop.Ticker().BarShown());
  EXPECT_EQ(sys::Settings().GetInt("Ticker", "show", -1, -1, -1), 0);

  desktop.Stop();
  EXPECT_FALSE(desktop.Snow().Running());
}

TEST(Desktop, FeaturesOutliveTheirPagesAndPagesHearOfOutsideSwitches) {
  testsupport::SettingsSandbox sandbox;
  fw::Dialog parent;
  ASSERT_TRUE(parent.Create(IDD_TEST_DIALOG, nullptr));
  app::Desktop desktop{sys::Settings()};
  desktop.Start(parent.Hwnd());
  {
    // Both pages are built on the desktop's features and end with this block while the desktop
    // runs on, which is what the checks after it depend on.
    snow::SnowPage snow(desktop.Snow());
    ticker::TickerPage news(desktop.Ticker(), sys::Settings());
    ASSERT_TRUE(snow.Create(parent.Hwnd()));
    ASSERT_TRUE(news.Create(parent.Hwnd()));
    HWND box = news.Ticker().Item(IDX_TICKER_BAR);
    // Three switches in all: shown, hidden, shown again. The last one leaves the bar up for the
    // check after the block.
    desktop.SwitchTicker();
    EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "told at once, not a second later";
    desktop.SwitchTicker();
    EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    desktop.SwitchTicker();
  }
  EXPECT_TRUE(desktop.Snow().Running()) << "the snow goes on without its page";
  EXPECT_TRUE(desktop.Ticker().BarShown()) << "the bar stays without its page";
  // Compared with a later reading to show that ticking continues: from 40, say, the count has to
  // reach at least 43 in the time allowed.
  const long ticks = desktop.Snow().Ticks();
  EXPECT_TRUE(testsupport::PumpUntil([&] { return desktop.Snow().Ticks() > ticks + 2; }, 3000));
  desktop.SwitchSnow();  // no page to tell
  EXPECT_FALSE(desktop.Snow().IsOn());
}

}  // namespace
