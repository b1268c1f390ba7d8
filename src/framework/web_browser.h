// Hosts the system's web browser control in a child window of a dialog: a minimal OLE
// in-place container. Where the control is missing the host simply stays empty.
#pragma once
#include <string>

#include "framework/win32.h"

struct IWebBrowser2;

namespace fw {

class BrowserSite;

class WebBrowserHost {
 public:
  WebBrowserHost() = default;
  ~WebBrowserHost();
  WebBrowserHost(const WebBrowserHost&) = delete;
  WebBrowserHost& operator=(const WebBrowserHost&) = delete;

  // True when the system has an HTML engine that the control can show pages with.
  static bool HtmlEngineAvailable();
  // Creates the control inside `container` (filling its client area); false when unavailable.
  bool Create(HWND container);
  bool Navigate(const std::string& address);
  void Resize();
  bool Available() const { return browser_ != nullptr; }
  void Destroy();

 private:
  HWND container_ = nullptr;
  BrowserSite* site_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
};

}  // namespace fw
