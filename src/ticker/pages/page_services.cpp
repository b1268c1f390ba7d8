#include "ticker/pages/page_services.h"

#include "framework/shell_open.h"
#include "net/core/download.h"
#include "net/http.h"
#include "ticker/pages/feed_choice.h"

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
    // A site's address often answers with a redirect (to https, to its start page).
    net::PageAnswer answer = net::FetchPage(net::WinsockSockets(), url, bodyLimit);
    FetchResult result;
    result.status = answer.status;
    result.body = std::move(answer.body);
    result.contentType = std::move(answer.contentType);
    result.url = std::move(answer.url);
    return result;
  };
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
