// The help window: the program's own HTML page (resource 209) in the web browser control.
#pragma once
#include <string>

#include "framework/dialog.h"
#include "framework/shell_open.h"
#include "framework/web_browser.h"

namespace app {

// The section anchor ("#" + section, or empty), process-wide: set by start-up before OpenHelp.
std::string& HelpAnchor();

// "res://" + program path + "/209" + anchor.
std::string HelpAddress(const std::string& programPath, const std::string& anchor);

class HelpDialog : public fw::Dialog {
 public:
  // `shell` opens the help page in the system's browser when no browser control can show it.
  explicit HelpDialog(std::string title, fw::Shell& shell = fw::SystemShell());
  // The address the browser was sent to (also when no browser control exists).
  const std::string& Address() const { return address_; }
  bool BrowserAvailable() const { return browser_.Available(); }
  // The copy of the help page opened in the system's browser when no browser control could
  // show it; empty otherwise.
  const std::string& FallbackPage() const { return fallbackPage_; }

 private:
  void Start();
  void OpenInSystemBrowser();
  void Layout(int clientWidth, int clientHeight);

  fw::Shell& shell_;
  std::string title_;
  std::string address_;
  std::string fallbackPage_;
  fw::WebBrowserHost browser_;
};

// Runs the help dialog modally with that title.
void OpenHelp(const std::string& title);

}  // namespace app
