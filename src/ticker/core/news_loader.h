// One news load: the ticker INI, the sources and pictures it names, the user's own sources, and
// the build of the item list, the overview page and the known-news file from the local copies
// in "Temp". One NewsLoader lives for one load thread run or one page initialisation.
#pragma once
#include <cstdint>
#include <string>

#include "ticker/core/loader_host.h"
#include "ticker/core/news_item.h"
#include "ticker/core/ticker_ini.h"

namespace ticker {

// Status of a download skipped because its interval has not run out.
constexpr int kSkippedNotDue = 3041;
// Exit code of the load thread.
constexpr unsigned kLoadThreadExitCode = 30583;  // 0x7777

constexpr int kIniBodyLimit = 30000;
constexpr int kPictureBodyLimit = 150000;
constexpr int kFlakeBodyLimit = 50000;

extern const char* const kIniCopy;         // "Temp\Glimmerfall.ini"
extern const char* const kKnownNewsFile;   // "Temp\News.fcel"
extern const char* const kClockParts[5];   // "Hintergrund" ... "Sekundenzeiger"

// The download interval in minutes as a ticker INI value gives it: 1 ... 10080 (a week).
int IntervalMinutes(const std::string& value);

// "News-" or "Eigene-News-" sections: the source name, else empty.
std::string SourceName(const std::string& section);

class NewsLoader {
 public:
  NewsLoader(LoaderSettings& settings, LoaderDownloads& downloads, LoaderClock& clock, LoaderStatus& status,
             LoaderProgram& program, int maxPerSource = 5);
  // A host that plays every role.
  template <class Host>
  explicit NewsLoader(Host& host, int maxPerSource = 5) : NewsLoader(host, host, host, host, host, maxPerSource) {}

  bool LoadTickerIni();
  void AddOwnSources();
  void DownloadSources();
  // `picture`: a body cut by its limit keeps the old file (see LoaderDownloads::Download).
  int ScheduledDownload(const std::string& filePath, const std::string& url, const char* fileMode,
                        const std::string& key, const std::string& interval, int bodyLimit, bool picture = false);
  void BuildNews();

  int maxPerSource;
  int newCount = 0;
  NewsItemList items;
  NewsItemList sortedItems;
  std::string iniUrl;
  SectionMap sections;

 private:
  // Downloads the picture at `url` into "Temp" and stores its path as "DownloadPath" / `pathKey`.
  void DownloadPicture(const std::string& url, const std::string& key, const std::string& interval,
                       int bodyLimit, const std::string& pathKey);
  void ReadIniCopy();

  LoaderSettings& settings_;
  LoaderDownloads& downloads_;
  LoaderClock& clock_;
  LoaderStatus& status_;
  LoaderProgram& program_;
};

}  // namespace ticker
