// What the ticker pages ask of the system besides their windows: message boxes, opening a
// file or address with the shell, and fetching an address into memory. The program uses the
// system's; tests replace them so that nothing modal or outside waits.
#pragma once
#include <functional>
#include <string>

#include "framework/win32.h"

namespace ticker {

struct FetchResult {
  int status = 0;
  std::string body;
};

struct PageServices {
  // MessageBoxA; the answer.
  std::function<int(HWND owner, const std::string& text, const std::string& title, UINT type)> messageBox;
  // ShellExecuteA with "open": the program itself with arguments.
  std::function<void(HWND owner, const std::string& file, const std::string& parameters, int show)> open;
  // A web address from settings or the user; anything but http:// and https:// is not opened.
  std::function<void(HWND owner, const std::string& address)> openWeb;
  // A fetch into memory with a body limit.
  std::function<FetchResult(const std::string& url, int bodyLimit)> fetch;

  static PageServices System();
};

}  // namespace ticker
