/*
 * Works in two phases that meet in the Temp folder: LoadTickerIni downloads, while BuildNews reads
 * what lies on disk. Each adds the user's own sources after any reading of the INI copy, because
 * ReadIniCopy replaces the whole section map. Sources and pictures alike pass through
 * ScheduledDownload, which decides from stored flags and times whether a fetch is due. BuildNews
 * hands the earlier known titles to the extraction, writes the overview page and ends by saving
 * the known-news file anew.
 */
#include "ticker/core/news_loader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "net/core/download.h"
#include "net/core/retry_after.h"
#include "system/core/file_bytes.h"
#include "system/core/settings_values.h"
#include "system/core/system_settings.h"
#include "ticker/core/extract_items.h"
#include "ticker/core/file_names.h"
#include "ticker/core/known_news.h"
#include "ticker/core/news_download.h"
#include "ticker/core/overview_page.h"
#include "ticker/core/ticker_settings.h"

namespace ticker {

const char* const kIniCopy = TICKER_TEMP_FOLDER "Glimmerfall.ini";
const char* const kKnownNewsFile = TICKER_TEMP_FOLDER "News.fcel";
const char* const kClockParts[5] = {"Hintergrund", "Ziffernblatt", "Uhrzeiger", "Minutenzeiger", "Sekundenzeiger"};

namespace {

// No section name can start with both prefixes, so the order in which they are tested does not
// matter.
constexpr const char* kNewsPrefix = "News-";
constexpr const char* kOwnNewsPrefix = "Eigene-News-";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  sys::ReadFileBytes(path, bytes);
  return bytes;
}

// The error code overload keeps a failing lookup from throwing; a folder of that name does not
// count as a file.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string Value(const IniSection& section, const char* key) {
  auto it = section.find(key);
  return it == section.end() ? std::string() : it->second;
}

}  // namespace

// A parsed 0 becomes 1 minute and 20000 becomes 10080.
int IntervalMinutes(const std::string& value) { return sys::ClampSetting(sys::AtoiValue(value), 1, 10080); }

// A section called just "News-" also gives an empty name, which is why callers test the prefixes
// again before they treat a section as something else.
std::string SourceName(const std::string& section) {
  if (StartsWith(section, kNewsPrefix)) return section.substr(std::strlen(kNewsPrefix));
  if (StartsWith(section, kOwnNewsPrefix)) return section.substr(std::strlen(kOwnNewsPrefix));
  return std::string();
}

NewsLoader::NewsLoader(LoaderSettings& settings, LoaderDownloads& downloads, LoaderClock& clock, LoaderStatus& status,
                       LoaderProgram& program, int maxPerSourceValue)
    : maxPerSource(maxPerSourceValue),
      settings_(settings),
      downloads_(downloads),
      clock_(clock),
      status_(status),
      program_(program) {
  // The path is relative to the working directory. With the error code an existing folder or a
  // failure does not throw.
  std::error_code error;
  std::filesystem::create_directory("Temp", error);
}

bool NewsLoader::LoadTickerIni() {
  settings_.Put(kWorkFolderSetting, program_.ProgramFolder());
  const std::string url = settings_.Get(kUrlSetting);
  bool download = true;
  // "#def" stands for the maker's INI. Any other value starting with "#" skips both the download
  // and the reading of the copy, leaving the user's own sources to be added to the sections
  // already held.
  if (StartsWith(url, "#")) {
    if (StartsWith(url, "#def")) {
      iniUrl = program_.MakerSite() + "ticker/gfl.ini";
    } else {
      status_.Status("Lade Eigene News !!:" + iniUrl);
      download = false;
    }
  } else {
    iniUrl = url;
  }
  if (download) {
    status_.Status("Laden der News-Ini:" + iniUrl);
    net::DownloadReport report;
    downloads_.Download(kIniCopy, iniUrl, "w", kIniBodyLimit, false, report);
    status_.Status("Ende Laden der News-Ini:" + iniUrl);
    // The download status is not looked at: after a failure the old copy is still in place and is
    // read instead.
    ReadIniCopy();
  }
  AddOwnSources();
  DownloadSources();
  return true;
}

void NewsLoader::ReadIniCopy() {
  const std::string text = ReadWhole(kIniCopy);
  // With no text to parse, the sections of an earlier reading stay in force.
  if (text.empty()) return;
  sections = ParseTickerIni(text).sections;
}

void NewsLoader::AddOwnSources() {
  for (const OwnSource& own : settings_.OwnSources()) {
    if (!own.enabled) continue;
    // Uses the same "Eigene-News-" section form as the INI, so later steps need no separate path.
    // A section already there under this name keeps its other keys but gets this address and
    // interval.
    IniSection& section = sections[kOwnNewsPrefix + own.name];
    section["url"] = own.address;
    section["update_interval"] = "15";
  }
}

void NewsLoader::DownloadSources() {
  for (const auto& [name, section] : sections) {
    const std::string source = SourceName(name);
    if (!source.empty() || StartsWith(name, kNewsPrefix) || StartsWith(name, kOwnNewsPrefix)) {
      const std::string url = Value(section, "url");
      if (url.empty()) continue;
      const std::string file = source + ".txt";
      // The name comes from a section title and becomes part of a path, so it is checked with and
      // without the suffix before TempPath sees it. A refused source is logged with status 0 and
      // the loop goes on.
      if (!IsSafeFileName(file) || !IsSafeFileName(source)) {
        downloads_.Log(0, file, url, "Name abgelehnt");
        continue;
      }
      status_.Status("Start lade News:" + source);
      // The whole section name is the flag key; ScheduledDownload needs its prefix to recognise an
      // own source.
      ScheduledDownload(TempPath(file), url, "wb", name, Value(section, "update_interval"), NewsBodyLimit(settings_));
      status_.Status("Ende Laden News:" + source);
    } else if (name == "Desktopuhr") {
      for (const char* part : kClockParts) {
        auto it = section.find(part);
        if (it == section.end()) continue;
        // Each clock part has its own download flag under the prefixed key, while its path is
        // stored under the bare part name.
        DownloadPicture(it->second, sys::kClockPictureDownloadPrefix + std::string(part),
                        Value(section, "update_interval"), kPictureBodyLimit, part);
      }
    } else if (name == "Glimmerfall") {
      const struct {
        const char* key;
        int limit;
      } offers[] = {{"Programmlogo", kPictureBodyLimit}, {"Schneeflocke", kFlakeBodyLimit}};
      for (const auto& offer : offers) {
        auto it = section.find(offer.key);
        if (it != section.end())
          DownloadPicture(it->second, offer.key, Value(section, "update_interval"), offer.limit, offer.key);
      }
    } else if (name == "Bilder") {
      for (int i = 1; i <= 32; ++i) {
        const std::string key = "Bild" + std::to_string(i);
        auto it = section.find(key);
        if (it != section.end())
          DownloadPicture(it->second, "Bilder", Value(section, "update_interval"), kPictureBodyLimit, key);
      }
    } else if (name == "BilderInfo") {
      for (int i = 1; i <= 32; ++i) {
        const std::string key = "Bild" + std::to_string(i);
        auto it = section.find(key);
        // Captions are only copied into the settings; nothing is downloaded for them.
        if (it != section.end()) settings_.Put(sys::kDownloadCaptions, key, it->second);
      }
    }
  }
}

void NewsLoader::DownloadPicture(const std::string& url, const std::string& key, const std::string& interval,
                                 int bodyLimit, const std::string& pathKey) {
  const std::string name = PictureFileName(url);
  if (name.empty()) {
    // Nothing is written for an address whose last part is no plain file name.
    downloads_.Log(0, std::string(), url, "Dateiname abgelehnt");
    return;
  }
  const std::string file = TempPath(name);
  ScheduledDownload(file, url, "wb", key, interval, bodyLimit, true);
  // Stored whatever ScheduledDownload returned, so the path is also set when the picture was not
  // due or is switched off.
  settings_.Put(sys::kDownloadPaths, pathKey, file);
}

// Returns 0 when the key is switched off, kSkippedNotDue when it is too early, else the status of
// the download. The server's waiting time is tested before the interval, so a missing file does
// not override it.
int NewsLoader::ScheduledDownload(const std::string& filePath, const std::string& url, const char* fileMode,
                                  const std::string& key, const std::string& interval, int bodyLimit, bool picture) {
  int enabled = settings_.Get(sys::kDownloadFlags, key);
  // An own source may be switched on in either of two places: under its full section name or,
  // here, under its bare name.
  if (enabled == 0 && StartsWith(key, kOwnNewsPrefix))
    enabled = settings_.Get(kOwnSourcesEnabled, key.substr(std::strlen(kOwnNewsPrefix)));
  if (enabled == 0) return 0;
  const std::int32_t now = clock_.Now();
  // A server that asked to be left alone (429 or 503 with Retry-After) is, whatever the interval.
  const std::int32_t retryAt = settings_.Get(sys::kDownloadRetryTimes, filePath);
  // A stored 0 means that no server has asked for a pause.
  if (retryAt != 0 && now < retryAt) {
    char note[64];
    std::snprintf(note, sizeof note, "in %.1f (Retry-After)", (static_cast<double>(retryAt) - now) / 60.0);
    downloads_.Log(kSkippedNotDue, filePath, url, note);
    return kSkippedNotDue;
  }
  const std::int32_t last = settings_.Get(sys::kDownloadTimes, filePath);
  const int minutes = IntervalMinutes(interval);
  const double elapsed = (static_cast<double>(now) - static_cast<double>(last)) / 60.0;
  // Whole minutes are compared: with an interval of 15, a fetch 14.9 minutes ago counts as 14 and
  // is skipped with the note "in 0.1 (15 Min)", while 15.0 is due. The absolute value covers a
  // clock that was set back: a stored time 20 minutes ahead is due again instead of blocking the
  // download until then.
  if (std::fabs(std::trunc(elapsed)) < minutes && FileExists(filePath)) {
    char note[64];
    std::snprintf(note, sizeof note, "in %.1f (%d Min)", minutes - elapsed, minutes);
    downloads_.Log(kSkippedNotDue, filePath, url, note);
    return kSkippedNotDue;
  }
  net::DownloadReport report;
  const int status = downloads_.Download(filePath, url, fileMode, bodyLimit, picture, report);
  // A copy that could not take the old one's place is fetched again at the next load.
  if ((status == 200 || status == 304) && report.inPlace) settings_.Put(sys::kDownloadTimes, filePath, now);
  // A new waiting time replaces the old one. Any other outcome clears a stored time that has run
  // out, and writes nothing if there was none.
  if (net::AsksToWait(status) && report.retryAfter > 0)
    settings_.Put(sys::kDownloadRetryTimes, filePath, static_cast<std::int32_t>(now + report.retryAfter));
  else if (retryAt != 0)
    settings_.Put(sys::kDownloadRetryTimes, filePath, 0);
  return status;
}

void NewsLoader::BuildNews() {
  ReadIniCopy();
  AddOwnSources();
  items.Clear();
  newCount = 0;
  // Has to be loaded before SaveKnownNews below replaces the file, since it carries the first-seen
  // times from the previous build.
  const NewsItemList known = LoadKnownTitles(kKnownNewsFile);
  const std::int32_t now = clock_.Now();
  std::string content;
  for (auto& [name, section] : sections) {
    const std::string source = SourceName(name);
    if (source.empty() && !StartsWith(name, kNewsPrefix) && !StartsWith(name, kOwnNewsPrefix)) continue;
    const bool safe = IsSafeFileName(source) && IsSafeFileName(source + ".txt");
    const std::string copy = TempPath(source + ".txt");
    // Adds the name and the stored content type to the section, which ExtractItems receives along
    // with the text.
    section["quelle"] = source;
    if (safe) section[kContentTypeKey] = net::LoadContentType(copy);
    if (settings_.Get(sys::kDownloadFlags, name) != 0 || settings_.Get(kOwnSourcesEnabled, source) != 0) {
      // Only the copies of enabled sources are read, each into the same buffer.
      if (!safe || !sys::ReadFileBytes(copy, content)) content.clear();
      ExtractItems(content, section, known, items, newCount, now);
    }
  }

  // The overview page, with its search picture beside it.
  sortedItems = NewestFirst(std::move(items));
  OverviewOptions options;
  options.maxPerSource = maxPerSource;
  options.searchBase = program_.MakerSearch();
  options.programName = program_.ProgramName();
  const std::string page = TempPath(OverviewFileName(options.programName));
  // Both are rewritten only when they changed, which between two builds they rarely do.
  sys::ReplaceFileBytes(page, OverviewPage(sortedItems, options));
  const std::string picture = program_.SearchPicture();
  if (!picture.empty()) sys::ReplaceFileBytes(TempPath(kSearchPictureFile), picture);
  // The page path is relative to the program folder, so the setting gets the folder put in front.
  settings_.Put(kOverviewPageSetting, program_.ProgramFolder() + kPathSeparator + page);
  items = LimitPerSource(sortedItems, maxPerSource);

  // Replaces the file with just this build's limited list, so headlines no longer in it drop out
  // and the file does not grow from build to build.
  SaveKnownNews(kKnownNewsFile, items);
}

}  // namespace ticker
