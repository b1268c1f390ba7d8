/*
 * Drives the news load, its schedule and the ticker bar from the messages of one window. A timer
 * tick or a caller's request goes through RequestLoad, which checks the address, and StartLoad,
 * which puts the work on the load thread; the thread posts back, and OnNewsLoaded passes the
 * result to the strip and the observer. Stopping a load dispatches messages, so methods can be
 * entered again while an earlier call still waits; stopping_, joinPending_ and shutDown_ carry the
 * state across that.
 */
#include "ticker/runtime/ticker_runtime.h"

#include <ctime>

#include "system/settings_store.h"
#include "text/core/trim.h"
#include "ticker/core/feed_discovery.h"
#include "ticker/core/news_loader.h"
#include "ticker/core/page_rules.h"
#include "ticker/core/strip_motion.h"
#include "ticker/core/ticker_settings.h"
#include "ticker/bar/ticker_strip.h"

namespace ticker {

namespace {

constexpr int kAddressLimit = 1024;
constexpr int kTrustFetchLimit = 75000;
// Posted to the runtime's window: a load that joined a stop is started when no other did.
constexpr UINT kStartJoinedLoad = WM_APP + 0x3B3;

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool AnyOwnSourceEnabled(sys::SettingsStore& settings) {
  for (const OwnSource& source : ReadOwnSources(settings))
    if (source.enabled) return true;
  return false;
}

}  // namespace

TickerRuntime::TickerRuntime(sys::SettingsStore& settings, MessageBoxes& boxes, PageFetcher& fetcher)
    : settings_(settings), boxes_(boxes), fetcher_(fetcher), load_(settings), bar_(settings) {
  bar_.SetClosedByMenu([this] { BarChanged(); });
}

TickerRuntime::~TickerRuntime() { Shutdown(); }

void TickerRuntime::Start(HWND optionsWindow) {
  shutDown_ = false;
  options_ = optionsWindow;
  sys::SettingsStore& settings = settings_;
  lastUpdate_ = settings.Get(kLastUpdateSetting);
  autoUpdate_ = settings.Get(kAutoUpdateSetting);
  lastNews_ = settings.Get(kLastNewsSetting);
  speed_ = settings.Get(kSpeedSetting);
  address_ = settings.Get(kUrlSetting);

  // The last news at once, from the local copies.
  {
    ProgramLoaderHost host(settings, nullptr, nullptr);
    NewsLoader loader(host, lastNews_);
    loader.BuildNews();
    items_ = loader.items;
    sections_ = loader.sections;
  }
  TickerStrip::LoadStyle(settings);

  if (!window_.Hwnd()) window_.Create([this](fw::Msg& m) { return OnMessage(m); });
  if (settings.Get(kShowBarSetting) != 0) ShowBar(true);
  if (window_.Hwnd()) ::SetTimer(window_.Hwnd(), kSecondTimer, 1000, nullptr);
}

// shutDown_ goes up first because the wait in StopLoad still dispatches ticks and requests, and
// StartLoad must turn them down. The window goes last, as the load thread posts to it.
void TickerRuntime::Shutdown() {
  shutDown_ = true;
  joinPending_ = false;
  StopLoad();
  if (window_.Hwnd()) ::KillTimer(window_.Hwnd(), kSecondTimer);
  // Closed as the program ends: "show" stays as it is for the next start.
  bar_.Close();
  window_.Destroy();
}

void TickerRuntime::SetObserver(TickerRuntimeObserver* observer, HWND questionOwner) {
  observer_ = observer;
  questionOwner_ = questionOwner;
}

LRESULT TickerRuntime::OnMessage(fw::Msg& m) {
  switch (m.message) {
    case WM_TIMER:
      if (m.wParam == kSecondTimer) OnSecond();
      return 0;
    case kLoadStatusMessage:
      if (observer_) observer_->OnLoadStatus(load_.LatestStatus());
      return 0;
    case kNewsLoadedMessage:
      OnNewsLoaded(static_cast<int>(m.wParam));
      return 0;
    case kStartJoinedLoad:
      // Checked again on arrival: since the post, another StartLoad may have served the request, a
      // new stop may be running or the ticker may be shut down.
      if (joinPending_ && !stopping_ && !shutDown_) StartLoad();
      return 0;
    default:
      m.handled = false;
      return 0;
  }
}

void TickerRuntime::SetAutoUpdate(int index) {
  autoUpdate_ = index;
  settings_.Put(kAutoUpdateSetting, autoUpdate_);
}

void TickerRuntime::SetLastUpdate(std::int64_t seconds) {
  lastUpdate_ = seconds;
  settings_.Put(kLastUpdateSetting, static_cast<int>(lastUpdate_));
}

void TickerRuntime::SetNewsPerSource(int count) {
  lastNews_ = count;
  settings_.Put(kLastNewsSetting, lastNews_);
}

void TickerRuntime::OnSecond() {
  const bool counting = lastUpdate_ != 0 && autoUpdate_ != 0;
  const std::int64_t remaining = counting ? RemainingSeconds(autoUpdate_, lastUpdate_, Now()) : 0;
  if (observer_) observer_->OnSecond(counting, remaining > 0 ? remaining : 0);
  if (counting && remaining <= 0) {
    // Moved on before the request, which can return without a load (a short address, no own source
    // enabled, a refused question); the next tick would otherwise ask again a second later.
    SetLastUpdate(Now());
    RequestLoad(address_, false);
  }
}

void TickerRuntime::OnNewsLoaded(int newCount) {
  int count = newCount;
  if (!load_.TakeResult(items_, sections_, count)) return;
  if (bar_.IsOpen()) bar_.Strip().SetNews(items_);
  if (observer_) observer_->OnNewsArrived(count);
  ReloadBanner();
  ReloadClockPictures();
}

bool TickerRuntime::RequestLoad(const std::string& typed, bool interactive) {
  sys::SettingsStore& settings = settings_;
  const std::string address = typed.substr(0, kAddressLimit);
  settings.Put(kUrlSetting, address);
  address_ = address;
  HWND owner = questionOwner_;
  // The two keywords are exempt from the minimum of 10 characters: "#default" has 8 and would fail
  // it. The text is already stored as "Url" here, even when it is refused.
  if (address != "#default" && address != "#nur eigene" && address.size() < 10) {
    if (interactive)
      boxes_.Show(
          owner,
          std::string("Geben Sie bitte die Internetadresse der Ticker-INI an.\r\n\r\nWenn Sie wollen, daß die bei "
                      "Brightmoor freigegebenen Tickernews geladen werden, tippen Sie bitte \"") +
              "#default" + "\" ein.\r\n\r\nWollen Sie, daß nur eigene Newsquellen geladen werden, tippen Sie bitte \"" +
              "#nur eigene" + "\" ein.\r\n",
          "Achtung", MB_OK | MB_ICONERROR);
    return false;
  }
  if (address == "#nur eigene" && !AnyOwnSourceEnabled(settings_)) {
    if (interactive)
      boxes_.Show(owner,
                  "Es sind keine eigenen Newsquellen eingetragen/freigegeben\nTragen Sie bitte eigene "
                  "Newsquellen ein und aktivieren Sie diese mit dem Häckchen\n",
                  "", MB_OK);
    return false;
  }
  // Inside a running stop this returns at once, and StartLoad below joins the load that follows.
  // Otherwise the old load ends here, before the question, whatever the answer is.
  StopLoad();
  const std::string trimmed = text::Trim(address);
  // One confirmed address is remembered: once B has been confirmed after A, going back to A asks
  // again. Texts that start with # skip the question and the fetch.
  if (trimmed != settings.Get(kUrlOkSetting) && !StartsWith(trimmed, "#")) {
    const int answer = boxes_.Show(
        owner, "Kennen/Vertrauen Sie der folgenden Internetadresse ?\n\"" + trimmed + "\"", "Achtung",
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer != IDYES) return false;
    const FetchResult result = fetcher_.Fetch(trimmed, kTrustFetchLimit);
    if (result.status == 200 && result.body.find("[Glimmerfall]") != std::string::npos) {
      settings.Put(kUrlOkSetting, trimmed);
    } else {
      // A reply that is no ticker INI may still be a feed or a page naming feeds. If the observer
      // takes it up, no error box follows, yet the result is false because no load starts.
      if (result.status == 200 && observer_) {
        const AddressProbe probe = ProbeAddress(result.body, result.contentType, trimmed);
        if ((probe.isFeed || !probe.links.empty()) && observer_->OnFeedOffered(trimmed)) return false;
      }
      boxes_.Show(owner, "Das ist keine geeignete Quelle\n" + trimmed + "\n" + result.body, "Fehler (2)",
                  MB_OK | MB_ICONERROR);
      return false;
    }
  }
  return StartLoad();
}

bool TickerRuntime::StartLoad() {
  if (shutDown_) return false;
  if (stopping_) {
    // The stop that runs is followed by a load: this one joins it.
    joinPending_ = true;
    ++joined_;
    return true;
  }
  // Set before the stop, whose wait dispatches ticks: an update that is due would otherwise be
  // requested again from inside it.
  SetLastUpdate(Now());
  StopLoad();
  if (shutDown_) return false;
  // This load also serves the requests that joined during the stop; with the flag cleared, the
  // kStartJoinedLoad message posted for them does nothing.
  joinPending_ = false;
  return load_.Start(lastNews_, window_.Hwnd());
}

void TickerRuntime::StopLoad() {
  if (stopping_) return;  // the outer stop finishes it
  // load_.Stop dispatches messages while it waits; a StartLoad called from one of them sees this
  // flag and joins instead of starting a load itself.
  stopping_ = true;
  load_.Stop();
  stopping_ = false;
  // A load asked for during the stop, when the caller does not start one itself.
  if (joinPending_ && !shutDown_ && window_.Hwnd()) ::PostMessageA(window_.Hwnd(), kStartJoinedLoad, 0, 0);
}

void TickerRuntime::ShowBar(bool on) {
  if (!on) {
    bar_.Close();
  } else if (!bar_.IsOpen() && bar_.Create(options_)) {
    bar_.Strip().SetSpeed(speed_);
    bar_.Strip().SetNews(items_);
  }
  // Stores the state the bar is really in: when Create fails, "show" becomes 0 and the observer
  // hears false.
  BarChanged();
}

void TickerRuntime::BarChanged() {
  const bool open = bar_.IsOpen();
  settings_.Put(kShowBarSetting, open ? 1 : 0);
  if (observer_) observer_->OnBarShown(open);
}

void TickerRuntime::SetSpeed(int ms) {
  speed_ = ms;
  if (bar_.IsOpen()) bar_.Strip().SetSpeed(ms);
}

void TickerRuntime::SetMode(int mode) {
  if (bar_.IsOpen()) bar_.Strip().mode = mode;
}

}  // namespace ticker
