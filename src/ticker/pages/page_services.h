// What the ticker pages ask of the system besides their windows: message boxes, opening a
// file or address with the shell, fetching an address into memory and the questions that
// wait for the user (which feed, which file). The program uses the
// system's; tests replace them so that nothing modal or outside waits.
#pragma once
#include <functional>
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

struct PageServices {
  // MessageBoxA; the answer.
  std::function<int(HWND owner, const std::string& text, const std::string& title, UINT type)> messageBox;
  // ShellExecuteA with "open": the program itself with arguments.
  std::function<void(HWND owner, const std::string& file, const std::string& parameters, int show)> open;
  // A web address from settings or the user; anything but http:// and https:// is not opened.
  std::function<void(HWND owner, const std::string& address)> openWeb;
  // A fetch into memory with a body limit, following redirects.
  std::function<FetchResult(const std::string& url, int bodyLimit)> fetch;
  // Which of several feeds a site offers is to be added: its index, or -1 (cancelled).
  std::function<int(HWND owner, const std::vector<FeedLink>& links)> chooseFeed;
  // The system's open-file and save-file dialogs; `path` receives the choice.
  std::function<bool(HWND owner, const fw::FileDialogOptions& options, std::string& path)> openFile;
  std::function<bool(HWND owner, const fw::FileDialogOptions& options, std::string& path)> saveFile;

  static PageServices System();
};

}  // namespace ticker
