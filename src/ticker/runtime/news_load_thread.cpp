/*
 * Loads the ticker news on a worker thread and keeps the result until the owner collects it. Start
 * launches Run, which drives a NewsLoader through a ProgramLoaderHost, the adapter to downloads,
 * settings and program data. Status text and results are stored under resultLock_, and a posted
 * message then tells the window to fetch them with LatestStatus or TakeResult. Stop cancels and
 * waits, and the same object can be started again afterwards.
 */
#include "ticker/runtime/news_load_thread.h"

#include <ctime>

#include "framework/handles.h"
#include "framework/module.h"
#include "framework/worker_thread.h"
#include "net/http.h"
#include "system/maker_settings.h"
#include "system/process_state.h"
#include "system/program_name.h"
#include "system/settings_store.h"
#include "ticker/core/news_loader.h"
#include "ticker/core/ticker_settings.h"

namespace ticker {

std::int32_t ProgramLoaderHost::Now() { return static_cast<std::int32_t>(std::time(nullptr)); }

// Passes cancel_ along so that Stop can also reach a download in progress. A picture above the
// limit is refused, while other files are kept up to the point where they were cut.
int ProgramLoaderHost::Download(const std::string& filePath, const std::string& url, const char* fileMode,
                                int bodyLimit, bool picture, net::DownloadReport& report) {
  return net::DownloadToFile(filePath, url, fileMode, bodyLimit, cancel_,
                             picture ? net::OverLimit::kRefuse : net::OverLimit::kKeepCut, &report);
}

void ProgramLoaderHost::Log(int status, const std::string& filePath, const std::string& url,
                            const std::string& note) {
  net::LogDownload(status, filePath, url, note);
}

void ProgramLoaderHost::Status(const std::string& text) {
  if (status_) status_(text);
}

std::string ProgramLoaderHost::GetString(const std::string& section, const std::string& key, const std::string& def) {
  return settings_.GetString(section, key, def);
}

int ProgramLoaderHost::GetInt(const std::string& section, const std::string& key, int def) {
  return settings_.GetInt(section, key, def, -1, -1);
}

void ProgramLoaderHost::PutString(const std::string& section, const std::string& key, const std::string& value) {
  settings_.PutString(section, key, value);
}

void ProgramLoaderHost::PutInt(const std::string& section, const std::string& key, int value) {
  settings_.PutInt(section, key, value);
}

std::vector<OwnSource> ProgramLoaderHost::OwnSources() { return ReadOwnSources(settings_); }

// The folder comes without a closing slash: "C:\App\x.exe" gives "C:\App". A path without a slash
// is returned whole.
std::string ProgramLoaderHost::ProgramFolder() {
  const std::string path = sys::ProgramPath();
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(0, slash);
}

std::string ProgramLoaderHost::MakerSite() { return sys::LoadMakerAddresses(settings_).site; }
std::string ProgramLoaderHost::MakerSearch() { return sys::LoadMakerAddresses(settings_).search; }
std::string ProgramLoaderHost::ProgramName() { return sys::ProgramName(); }

std::string ProgramLoaderHost::SearchPicture() {
  HINSTANCE instance = fw::Module().Instance();
  HRSRC found = ::FindResourceA(instance, "SUCHEK.PNG", "IMG");
  if (!found) return std::string();
  HGLOBAL loaded = ::LoadResource(instance, found);
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (!bytes) return std::string();
  // Built with an explicit length because picture data contains zero bytes. The resource memory
  // belongs to the module and needs no release.
  return std::string(static_cast<const char*>(bytes), ::SizeofResource(instance, found));
}

// Works in two passes: first the value names are collected, then the address and the enabled flag
// are looked up by name in their two keys. A missing key gives an empty list.
std::vector<OwnSource> ReadOwnSources(sys::SettingsStore& settings) {
  std::vector<OwnSource> sources;
  fw::RegKey key;
  const std::string path = settings.Path() + "\\" + kOwnSourcesSection;
  if (key.Open(HKEY_CURRENT_USER, path.c_str(), KEY_READ) != ERROR_SUCCESS) return sources;
  for (DWORD i = 0;; ++i) {
    char name[257] = {};
    // Has to be set anew for each value: the call takes the buffer size and replaces it with the
    // name's length, without the closing zero.
    DWORD length = sizeof name;
    const LONG r = ::RegEnumValueA(key.Get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_MORE_DATA) continue;  // a name longer than 256 characters
    if (r != ERROR_SUCCESS) break;
    OwnSource source;
    source.name.assign(name, length);
    sources.push_back(std::move(source));
  }
  // Read through the registry itself, also when the settings come from a package file.
  const std::string enabledPath = settings.Path() + "\\" + kOwnSourcesEnabledSection;
  for (OwnSource& source : sources) {
    DWORD size = sys::RegValueSize(HKEY_CURRENT_USER, path, source.name);
    std::string address(size, '\0');
    if (size && sys::RegReadValue(HKEY_CURRENT_USER, path, source.name, address.data(), &size))
      address.resize(::strnlen(address.c_str(), size));
    else
      address.clear();
    // A source whose address is empty or unreadable stays in the list with an empty address.
    source.address = address;
    char flag[32] = {};
    DWORD flagSize = sizeof flag - 1;
    // Without a stored flag, enabled keeps the value that OwnSource starts with.
    if (sys::RegReadValue(HKEY_CURRENT_USER, enabledPath, source.name, flag, &flagSize))
      source.enabled = sys::AtoiValue(std::string(flag, ::strnlen(flag, flagSize))) != 0;
  }
  return sources;
}

// Refuses while a load is running and also while Stop waits, since that wait dispatches messages
// that could lead back here. The fields are set before the worker starts, when no other thread is
// using them.
bool NewsLoadThread::Start(int maxPerSource, HWND notifyWindow) {
  if (stopping_ || worker_.Running()) return false;
  // A previous Stop leaves the cancel mark set; without the reset the new load would end at once.
  cancel_.Reset();
  maxPerSource_ = maxPerSource;
  notify_ = notifyWindow;
  exitCode_ = 0;
  return worker_.Start([this](fw::WorkerThread&) {
    Run();
    // Also reached after a cancelled load, so the code says that the thread has ended and not that
    // news arrived.
    exitCode_ = kLoadThreadExitCode;
  });
}

std::string NewsLoadThread::LatestStatus() {
  std::lock_guard<std::mutex> lock(resultLock_);
  return status_;
}

void NewsLoadThread::Stop() {
  if (stopping_) return;
  // Set during the wait because the pumping can call Stop or Start again; such a nested call
  // returns at once.
  stopping_ = true;
  cancel_.Cancel();
  // Windows of this thread may be asked things by others meanwhile: keep dispatching.
  worker_.AwaitWhilePumping(INFINITE);
  stopping_ = false;
}

DWORD NewsLoadThread::ExitCode() const { return Running() ? STILL_ACTIVE : exitCode_.load(); }

// Moves the result out, so each one can be taken once. A second call returns false and leaves the
// arguments untouched.
bool NewsLoadThread::TakeResult(NewsItemList& items, SectionMap& sections, int& newCount) {
  std::lock_guard<std::mutex> lock(resultLock_);
  if (!hasResult_) return false;
  items = std::move(items_);
  sections = std::move(sections_);
  newCount = newCount_;
  hasResult_ = false;
  return true;
}

void NewsLoadThread::Run() {
  ProgramLoaderHost host(
      settings_,
      [this](const std::string& text) {
        {
          std::lock_guard<std::mutex> lock(resultLock_);
          status_ = text;
        }
        // Posted after the lock is released and without the text, so the worker does not wait for
        // the window. LatestStatus gives the newest text, so after two quick changes both messages
        // may find the second one.
        if (notify_) ::PostMessageA(notify_, kLoadStatusMessage, 0, 0);
      },
      &cancel_);
  NewsLoader loader(host, maxPerSource_);
  host.Status("Daten Laden");
  loader.LoadTickerIni();
  if (cancel_.Cancelled()) return;  // stopped: the next load builds anew
  loader.BuildNews();
  host.Status("Parsen der News");
  {
    // Items, sections and count are replaced under one lock, so TakeResult cannot get parts of two
    // different loads.
    std::lock_guard<std::mutex> lock(resultLock_);
    items_ = loader.items;
    sections_ = loader.sections;
    newCount_ = loader.newCount;
    hasResult_ = true;
  }
  // Posted only after the result is stored, so that the window finds it when the message arrives.
  if (notify_) ::PostMessageA(notify_, kNewsLoadedMessage, static_cast<WPARAM>(loader.newCount), 0);
}

}  // namespace ticker
