/*
 * Fills a table of callbacks through which pages reach message boxes, the shell, the network and
 * the dialogs. The lambdas capture nothing, so the returned object shares no state with other
 * copies, and a caller may replace single callbacks without touching the rest.
 */
#include "ticker/page_services.h"

#include "framework/shell_open.h"
#include "net/http.h"
#include "ticker/feed_choice.h"

namespace ticker {

PageServices PageServices::System() {
  PageServices services;
  services.messageBox = [](HWND owner, const std::string& text, const std::string& title, UINT type) {
    return ::MessageBoxA(owner, text.c_str(), title.c_str(), type);
  };
  services.open = [](HWND owner, const std::string& file, const std::string& parameters, int show) {
    fw::ShellOpen(owner, file, parameters.empty() ? nullptr : parameters.c_str(), show);
  };
  services.openWeb = [](HWND owner, const std::string& address) { fw::OpenWebAddress(owner, address, SW_SHOW); };
  services.fetch = [](const std::string& url, int bodyLimit) {
    // The client lives for one call only, so the answer is taken into the result before the client
    // is destroyed.
    net::HttpClient client(net::WinsockSockets());
    FetchResult result;
    result.status = client.Fetch(url, std::string(), bodyLimit, "wb");
    result.body = client.Body();
    client.GetHeader("Content-Type", result.contentType);
    return result;
  };
  // The dialog object exists just for this question; Ask returns once the user has answered.
  services.chooseFeed = [](HWND owner, const std::vector<FeedLink>& links) { return FeedChoice(links).Ask(owner); };
  services.openFile = [](HWND owner, const fw::FileDialogOptions& options, std::string& path) {
    return fw::OpenFileDialog(owner, options, path);
  };
  services.saveFile = [](HWND owner, const fw::FileDialogOptions& options, std::string& path) {
    return fw::SaveFileDialog(owner, options, path);
  };
  return services;
}

}  // namespace ticker
