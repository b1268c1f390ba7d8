// The own-sources sub-page (template 270): the user's own news feeds with their addresses,
// each switched on or off by its check box, added after a test fetch (a site's address finds
// the feeds its page names), brought in from and written out to OPML files, and recommended
// to the maker on request.
#pragma once
#include <string>

#include "framework/page.h"
#include "framework/shell_open.h"
#include "system/settings_store.h"
#include "ticker/pages/page_services.h"

namespace ticker {

class OwnSourcesPage : public fw::Page {
 public:
  explicit OwnSourcesPage(sys::SettingsStore& settings, fw::Shell& shell = fw::SystemShell(),
                          MessageBoxes& boxes = SystemMessageBoxes(), PageFetcher& fetcher = SystemPageFetcher(),
                          FeedChooser& chooser = SystemFeedChooser(), FileDialogs& files = SystemFileDialogs());
  ~OwnSourcesPage() override;

  HWND Create(HWND parent);
  // Fills the name and address edits (a link action).
  void FillEdits(const std::string& name, const std::string& address);
  int RowCount() const;
  std::string RowText(int row, int column) const;
  bool RowChecked(int row) const;

 private:
  void OnInitPage() override;
  void OnAdd();
  enum class Discovery { kNone, kFound, kCancelled };
  // A fetched answer that is no feed: the feed its page names, or the one the user chose of
  // several, in `feedAddress`.
  Discovery DiscoverFeed(const FetchResult& page, const std::string& pageAddress, std::string& feedAddress);
  void StoreSource(const std::string& name, const std::string& address);
  void OnImport();
  void OnExport();
  void OnDelete();
  void OnListChanged(const NMLISTVIEW& change);
  void AddRow(const std::string& name, const std::string& address, bool checked);
  int FindRow(const std::string& name) const;
  // Keeps the edits' contents for the next run (while the controls still exist).
  void Remember();

  sys::SettingsStore& settings_;
  fw::Shell& shell_;
  MessageBoxes& boxes_;
  PageFetcher& fetcher_;
  FeedChooser& chooser_;
  FileDialogs& files_;
  bool filling_ = false;
};

}  // namespace ticker
