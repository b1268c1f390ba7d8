// The ticker page of the main window (template 269): a frame with two push-like buttons that
// switch between the ticker sub-page and the own-sources sub-page. It takes the "flurrix:" link
// actions the main window hands over.
#pragma once
#include <string>

#include "framework/page.h"
#include "ticker/pages/own_sources_page.h"
#include "ticker/pages/page_services.h"
#include "ticker/runtime/ticker_runtime.h"
#include "ticker/pages/ticker_subpage.h"

namespace ticker {

class TickerPage : public fw::Page {
 public:
  // The roles go to both sub-pages too; the runtime has its own.
  TickerPage(TickerRuntime& runtime, sys::SettingsStore& settings, fw::Shell& shell = fw::SystemShell(),
             MessageBoxes& boxes = SystemMessageBoxes(), PageFetcher& fetcher = SystemPageFetcher(),
             FeedChooser& chooser = SystemFeedChooser(), FileDialogs& files = SystemFileDialogs());
  ~TickerPage() override;

  // The page as a hidden child of `parent`, with both sub-pages.
  HWND Create(HWND parent);

  // A "flurrix:" link: true when it names an action ("aktion" after an "&"); the main window
  // then shows this page. A link only fills fields or asks: nothing is fetched or stored
  // before the user confirms.
  bool HandleLinkAction(const std::string& text);

  // 0: ticker sub-page, 1: own sources.
  void ShowSubPage(int which);
  int SubPageShown() const { return shown_; }
  TickerSubPage& Ticker() { return ticker_; }
  OwnSourcesPage& OwnSources() { return own_; }

 private:
  void OnInitPage() override;
  void AskTickerIni();
  // An address that is no ticker INI but offers feeds goes to the own-sources page.
  void OfferAsOwnSource(const std::string& address);
  void OnDestroyed() override { ticker_.Shutdown(); }

  TickerSubPage ticker_;
  OwnSourcesPage own_;
  MessageBoxes& boxes_;
  std::string pendingIni_;
  bool questionOpen_ = false;
  int shown_ = 0;
};

}  // namespace ticker
