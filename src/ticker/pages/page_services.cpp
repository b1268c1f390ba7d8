/*
 * Implements the page roles with the system's message box, network fetch and dialogs, and hands
 * them out as references to their interfaces. Each accessor holds one static object, made on the
 * first call and kept until the program ends, so pages may store the reference. The objects have
 * no data members, so pages can share them.
 */
#include "ticker/pages/page_services.h"

#include "net/core/download.h"
#include "net/http.h"
#include "ticker/pages/feed_choice.h"

namespace ticker {

namespace {

// The interfaces have protected, non-virtual destructors, so an object is never deleted through
// one; final keeps that sound here.
class SystemBoxes final : public MessageBoxes {
 public:
  int Show(HWND owner, const std::string& text, const std::string& title, UINT type) override {
    return ::MessageBoxA(owner, text.c_str(), title.c_str(), type);
  }
};

class SystemFetcher final : public PageFetcher {
 public:
  FetchResult Fetch(const std::string& url, int bodyLimit) override {
    // A site's address often answers with a redirect (to https, to its start page).
    net::PageAnswer answer = net::FetchPage(net::WinsockSockets(), url, bodyLimit);
    FetchResult result;
    result.status = answer.status;
    // The answer is local and not used again, so its strings are moved.
    result.body = std::move(answer.body);
    result.contentType = std::move(answer.contentType);
    result.url = std::move(answer.url);
    return result;
  }
};

class SystemChooser final : public FeedChooser {
 public:
  // FeedChoice takes its own copy of the links, and the index it returns fits the caller's list as
  // well.
  int Choose(HWND owner, const std::vector<FeedLink>& links) override { return FeedChoice(links).Ask(owner); }
};

class SystemFiles final : public FileDialogs {
 public:
  bool Open(HWND owner, const fw::FileDialogOptions& options, std::string& path) override {
    return fw::OpenFileDialog(owner, options, path);
  }
  bool Save(HWND owner, const fw::FileDialogOptions& options, std::string& path) override {
    return fw::SaveFileDialog(owner, options, path);
  }
};

}  // namespace

MessageBoxes& SystemMessageBoxes() {
  static SystemBoxes boxes;
  return boxes;
}

PageFetcher& SystemPageFetcher() {
  static SystemFetcher fetcher;
  return fetcher;
}

FeedChooser& SystemFeedChooser() {
  static SystemChooser chooser;
  return chooser;
}

FileDialogs& SystemFileDialogs() {
  static SystemFiles files;
  return files;
}

}  // namespace ticker
