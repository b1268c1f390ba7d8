// The news load on a worker thread, and the loader's host over the program's settings,
// downloads and registry. At most one load runs; stopping it cancels its download and waits
// for the thread while the calling thread keeps dispatching its messages. Who may start and
// stop it, and when, is the TickerRuntime's business.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "framework/win32.h"
#include "framework/worker_thread.h"
#include "net/core/http_client.h"
#include "system/settings_store.h"
#include "ticker/core/loader_host.h"
#include "ticker/core/news_item.h"
#include "ticker/core/ticker_ini.h"

namespace ticker {

// Posted to the notify window when a load thread has built its news (wParam: new headlines).
constexpr UINT kNewsLoadedMessage = WM_APP + 0x3B0;
// Posted to the notify window when the load thread has a new status text (LatestStatus).
constexpr UINT kLoadStatusMessage = WM_APP + 0x3B2;

// The program plays every role of the loader: the settings store, DownloadToFile over Winsock
// with a cancel, the download log, and status texts handed to a function.
class ProgramLoaderHost final : public LoaderClock,
                                public LoaderDownloads,
                                public LoaderStatus,
                                public LoaderSettings,
                                public LoaderProgram {
 public:
  using StatusFunction = std::function<void(const std::string& text)>;
  ProgramLoaderHost(sys::SettingsStore& settings, StatusFunction status, net::FetchCancel* cancel)
      : settings_(settings), status_(std::move(status)), cancel_(cancel) {}

  std::int32_t Now() override;
  int Download(const std::string& filePath, const std::string& url, const char* fileMode, int bodyLimit,
               bool picture, net::DownloadReport& report) override;
  void Log(int status, const std::string& filePath, const std::string& url, const std::string& note) override;
  void Status(const std::string& text) override;
  std::string GetString(const std::string& section, const std::string& key, const std::string& def) override;
  int GetInt(const std::string& section, const std::string& key, int def) override;
  void PutString(const std::string& section, const std::string& key, const std::string& value) override;
  void PutInt(const std::string& section, const std::string& key, int value) override;
  std::vector<OwnSource> OwnSources() override;
  std::string ProgramFolder() override;
  std::string MakerSite() override;
  std::string MakerSearch() override;
  std::string ProgramName() override;
  std::string SearchPicture() override;

 private:
  sys::SettingsStore& settings_;
  StatusFunction status_;
  net::FetchCancel* cancel_;
};

// The value names below the settings key "Eigene-Newsquellen" with their address and flag.
std::vector<OwnSource> ReadOwnSources(sys::SettingsStore& settings);

class NewsLoadThread {
 public:
  explicit NewsLoadThread(sys::SettingsStore& settings) : settings_(settings) {}
  ~NewsLoadThread() { Stop(); }
  NewsLoadThread(const NewsLoadThread&) = delete;
  NewsLoadThread& operator=(const NewsLoadThread&) = delete;

  // Starts a load; false while one runs. kLoadStatusMessage is posted to `notifyWindow` for
  // every status text, kNewsLoadedMessage once the items are ready. The thread never waits for
  // the window's thread.
  bool Start(int maxPerSource, HWND notifyWindow);
  bool Running() const { return worker_.Running(); }
  // Cancels the running download and waits for the thread's end, dispatching messages
  // meanwhile. A stop asked for during that wait returns at once.
  void Stop();
  // kLoadThreadExitCode once a load thread has ended, STILL_ACTIVE while one runs.
  DWORD ExitCode() const;

  // The status text last reported by the thread.
  std::string LatestStatus();
  // The result of the last finished load; false when there is none since the last call.
  bool TakeResult(NewsItemList& items, SectionMap& sections, int& newCount);

 private:
  void Run();

  sys::SettingsStore& settings_;
  net::FetchCancel cancel_;
  int maxPerSource_ = 5;
  HWND notify_ = nullptr;
  std::atomic<DWORD> exitCode_{0};
  bool stopping_ = false;

  std::mutex resultLock_;
  bool hasResult_ = false;
  NewsItemList items_;
  SectionMap sections_;
  int newCount_ = 0;
  std::string status_;
  // Last: ended first, before what its thread uses.
  fw::WorkerThread worker_;
};

}  // namespace ticker
