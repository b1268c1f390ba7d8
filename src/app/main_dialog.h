// The main window: banner, page buttons, the settings pages stacked in one place, the program
// menu, "Exit" and the tray icon. Closing it only hides it into the tray. The running features
// belong to the Desktop, which it starts when it is made and stops when it goes.
#pragma once
#include <vector>

#include "app/desktop.h"
#include "app/info_page.h"
#include "app/tray_icon.h"
#include "clock/clock_page.h"
#include "framework/dialog.h"
#include "framework/hyperlink.h"
#include "framework/message_loop.h"
#include "imaging/logo_box.h"
#include "system/settings_store.h"
#include "package/extras_page.h"
#include "screensaver/screensaver_page.h"
#include "snow/snow_page.h"
#include "system/maker_settings.h"
#include "ticker/bar/ticker_bar.h"
#include "ticker/pages/ticker_page.h"

namespace app {

// The process-wide main window; other parts post to it.
HWND MainWindow();

class MainDialog : public fw::Dialog, public fw::MessageFilter, public fw::IdleHandler {
 public:
  // `shell` starts the help, the maker's pages and the customiser's link.
  explicit MainDialog(Desktop& desktop, sys::SettingsStore& settings, fw::Shell& shell = fw::SystemShell());
  ~MainDialog() override;

  HWND Create();  // modeless, template 129, no parent

  bool PreTranslateMessage(MSG& msg) override;
  void OnIdle() override;

  int CurrentPage() const { return currentPage_; }
  const fw::HyperLink& CustomisedLink() const { return customised_; }
  imaging::LogoBox& Banner() { return banner_; }
  snow::SnowPage& SnowPage() { return snow_; }
  clk::ClockPage& ClockPage() { return clock_; }
  screensaver::ScreensaverPage& ScreensaverPage() { return saver_; }
  ticker::TickerBar& TickerBar() { return desktop_.Ticker().Bar(); }
  Desktop& RunningDesktop() { return desktop_; }
  package::ExtrasPage& ExtrasPage() { return extras_; }
  ticker::TickerPage& TickerPage() { return ticker_; }
  const TrayIcon& Tray() const { return tray_; }
  // The address opened for a program-menu topic (1..24); also used by tests.
  std::string TopicAddressFor(int topic) const;
  void SwitchPage(int id);
  // Whether the page of a page button exists (some buttons have no page yet).
  bool HasPage(int id) const;
  void ToggleMainWindow();
  void Exit(int code);

 private:
  struct PageSlot {
    int id;
    fw::Dialog* page;
  };

  void Init();
  void OnDestroyed() override { desktop_.Stop(); }
  void SetUpCustomisedLine();
  void CreatePages();
  void PlaceAtCorner(HWND page);
  void OnCancel();
  // The flakes (topmost) back on top of this window on the display, after its activation.
  void RaiseTopmostSoon();
  void ShowProgramMenu();
  void OpenMakerSite(const std::string& query);
  void OnTrayCallback(UINT mouseMessage);
  TrayMenuState CurrentTrayState();
  bool OnCopyData(const COPYDATASTRUCT* data);

  Desktop& desktop_;
  sys::SettingsStore& settings_;
  fw::Shell& shell_;
  // In this order: the pages are destroyed before the tray icon goes, the banner last.
  imaging::LogoBox banner_;
  fw::HyperLink customised_;
  snow::SnowPage snow_;
  clk::ClockPage clock_;
  screensaver::ScreensaverPage saver_;
  ticker::TickerPage ticker_;
  // Declared before the tray icon, so that they outlast it.
  fw::IconHandle bigIcon_;
  fw::IconHandle smallIcon_;
  fw::IconHandle trayIcon_;
  TrayIcon tray_;
  InfoPage info_;
  package::ExtrasPage extras_;
  std::vector<PageSlot> pages_;
  sys::MakerAddresses maker_;
  HBRUSH hollow_ = nullptr;  // stock object, never deleted
  int currentPage_ = 0;
  bool pageSwitchBusy_ = false;
  UINT raiseAgainMs_ = 0;  // the wait before the next raise after an activation
};

}  // namespace app
