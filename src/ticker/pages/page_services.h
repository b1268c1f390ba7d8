// What the ticker pages ask of the system besides their windows and the shell, each as a small
// role: message boxes, fetching an address into memory and the questions that wait for the user
// (which feed, which file). Pages and the runtime get them at construction, the system's by
// default; tests pass their own so that nothing modal or outside waits.
#pragma once
#include <string>
#include <vector>

#include "framework/common_dialogs.h"
#include "framework/win32.h"
#include "ticker/core/feed_discovery.h"

namespace ticker {

struct FetchResult {
  int status = 0;
  std::string body;
  std::string contentType;  // the answer's Content-Type, for the charset of a page
  std::string url;          // where the answer came from after redirects; empty: the address asked
};

// Telling the user something or asking yes/no: MessageBoxA's answer.
class MessageBoxes {
 public:
  virtual int Show(HWND owner, const std::string& text, const std::string& title, UINT type) = 0;

 protected:
  ~MessageBoxes() = default;
};

// A fetch into memory with a body limit, following redirects.
class PageFetcher {
 public:
  virtual FetchResult Fetch(const std::string& url, int bodyLimit) = 0;

 protected:
  ~PageFetcher() = default;
};

// Which of several feeds a site offers is to be added: its index, or -1 (cancelled).
class FeedChooser {
 public:
  virtual int Choose(HWND owner, const std::vector<FeedLink>& links) = 0;

 protected:
  ~FeedChooser() = default;
};

// The open-file and save-file dialogs; `path` receives the choice.
class FileDialogs {
 public:
  virtual bool Open(HWND owner, const fw::FileDialogOptions& options, std::string& path) = 0;
  virtual bool Save(HWND owner, const fw::FileDialogOptions& options, std::string& path) = 0;

 protected:
  ~FileDialogs() = default;
};

// The system's: MessageBoxA, the Winsock fetch, the feed choice dialog, the common dialogs.
MessageBoxes& SystemMessageBoxes();
PageFetcher& SystemPageFetcher();
FeedChooser& SystemFeedChooser();
FileDialogs& SystemFileDialogs();

}  // namespace ticker
