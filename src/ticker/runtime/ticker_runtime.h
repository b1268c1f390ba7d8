// The running ticker: the news list, the news load (one at a time), the automatic update
// schedule and the ticker bar with its "show" setting. It belongs to the running desktop and
// outlives the ticker pages, which show its state and hand the user's changes to it.
//
// A load is started and stopped only here. Stopping waits for the load thread while messages
// flow; a load asked for meanwhile (the schedule, a link action) joins the load that follows
// the stop instead of starting a thread of its own.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/message_window.h"
#include "ticker/core/news_item.h"
#include "ticker/core/ticker_ini.h"
#include "ticker/runtime/news_load_thread.h"
#include "ticker/pages/page_services.h"
#include "ticker/bar/ticker_bar.h"

namespace ticker {

// What the ticker page hears of the runtime.
class TickerRuntimeObserver {
 public:
  // The bar was opened or closed (also by its own menu or the tray).
  virtual void OnBarShown(bool open) = 0;
  // A status text of the running load.
  virtual void OnLoadStatus(const std::string& text) = 0;
  // A load finished: the news list and the sections are new.
  virtual void OnNewsArrived(int newCount) = 0;
  // Every second; `counting` when an automatic update is due at some time, `remaining` seconds
  // from now (0 when due).
  virtual void OnSecond(bool counting, std::int64_t remaining) = 0;
  // A ticker address that is no ticker INI but a feed or a site's page naming feeds: true when
  // the page took it up (offered it as an own source), so that it is not refused.
  virtual bool OnFeedOffered(const std::string& address) { return false; }

 protected:
  ~TickerRuntimeObserver() = default;
};

class TickerRuntime {
 public:
  static constexpr UINT_PTR kSecondTimer = 1000;

  // `boxes` and `fetcher`: the load's questions and the trust fetch (tests pass their own).
  explicit TickerRuntime(sys::SettingsStore& settings, MessageBoxes& boxes = SystemMessageBoxes(),
                         PageFetcher& fetcher = SystemPageFetcher());
  ~TickerRuntime();
  TickerRuntime(const TickerRuntime&) = delete;
  TickerRuntime& operator=(const TickerRuntime&) = delete;

  // The news from the local copies, the schedule from the settings, the bar when "show" is on,
  // the second timer. `optionsWindow` (the main window) is shown by the bar's "&Optionen".
  void Start(HWND optionsWindow);
  // Stops the load and the timer and closes the bar (the program is ending).
  void Shutdown();

  // Called when downloaded pictures may have changed: the clock's parts, the banner.
  void SetPictureHandlers(std::function<void()> clockPictures, std::function<void()> banner) {
    clockPictures_ = std::move(clockPictures);
    banner_ = std::move(banner);
  }
  void ReloadClockPictures() const {
    if (clockPictures_) clockPictures_();
  }
  void ReloadBanner() const {
    if (banner_) banner_();
  }
  // One at a time (the ticker page) with the window its questions belong to; null to let go.
  void SetObserver(TickerRuntimeObserver* observer, HWND questionOwner);

  // A load of the ticker INI at `address` (stored as "Url"): the address rules, the trust
  // question, then the load. The user is told why nothing loads only when `interactive`.
  // True when a load was started or joined the one that follows a running stop.
  bool RequestLoad(const std::string& address, bool interactive);
  // Cancels the running load and waits for its end, messages flowing meanwhile.
  void StopLoad();
  bool Loading() const { return load_.Running(); }
  bool Stopping() const { return stopping_; }
  // Loads asked for while a stop was running, joined into the load that followed it.
  int JoinedRequests() const { return joined_; }
  NewsLoadThread& LoadThread() { return load_; }
  // Where the load's messages and the second timer arrive.
  HWND MessageWindow() const { return window_.Hwnd(); }

  // The address a scheduled load uses; the page keeps it in step with its box.
  void SetAddress(const std::string& address) { address_ = address; }
  // "m_auto_update": 0 never, 1 every hour, n after n hours (stored).
  void SetAutoUpdate(int index);
  int AutoUpdate() const { return autoUpdate_; }
  // When the last load started, seconds since 1970 (stored as "last_update").
  void SetLastUpdate(std::int64_t seconds);
  // "m_last_news": the headlines taken per source (stored).
  void SetNewsPerSource(int count);
  int NewsPerSource() const { return lastNews_; }

  const NewsItemList& Items() const { return items_; }
  const SectionMap& Sections() const { return sections_; }

  // Opens the bar when it is not open, or closes it; "show" follows.
  void ShowBar(bool on);
  bool BarShown() const { return bar_.IsOpen(); }
  TickerBar& Bar() { return bar_; }
  // The preview's speed and mode, for the bar's strip too.
  void SetSpeed(int ms);
  void SetMode(int mode);

 private:
  LRESULT OnMessage(fw::Msg& m);
  void OnSecond();
  void OnNewsLoaded(int newCount);
  // After the checks: one load thread, or joined to the one that follows a running stop.
  bool StartLoad();
  void BarChanged();

  sys::SettingsStore& settings_;
  MessageBoxes& boxes_;
  PageFetcher& fetcher_;
  std::function<void()> clockPictures_;
  std::function<void()> banner_;
  TickerRuntimeObserver* observer_ = nullptr;
  HWND questionOwner_ = nullptr;
  HWND options_ = nullptr;
  fw::MessageWindow window_;  // the load's messages and the second timer
  NewsLoadThread load_;
  TickerBar bar_;
  NewsItemList items_;
  SectionMap sections_;
  std::string address_;
  std::int64_t lastUpdate_ = 0;
  int autoUpdate_ = 0;
  int lastNews_ = 5;
  int speed_ = 0;
  int mode_ = 0;
  int joined_ = 0;
  bool stopping_ = false;
  bool joinPending_ = false;
  bool shutDown_ = false;
};

}  // namespace ticker
