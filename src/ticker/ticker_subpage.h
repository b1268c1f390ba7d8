// The ticker sub-page (template 258): where the news come from, which offered files to fetch,
// how the ticker looks and moves, the ticker bar, and the news load itself. It owns the load
// thread, the preview strip and the ticker bar.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/hyperlink.h"
#include "framework/window_ref.h"
#include "ticker/core/news_item.h"
#include "ticker/core/ticker_ini.h"
#include "ticker/news_load_thread.h"
#include "ticker/page_services.h"
#include "ticker/ticker_bar.h"
#include "ticker/ticker_strip.h"

namespace ticker {

class TickerSubPage : public fw::Dialog {
 public:
  static constexpr UINT_PTR kSecondTimer = 1000;
  static constexpr UINT_PTR kLoadButtonTimer = 2000;

  TickerSubPage();
  ~TickerSubPage() override;

  HWND Create(HWND parent);
  void SetServices(const PageServices& services) { services_ = services; }
  // Called when downloaded pictures may have changed: the clock's parts, the banner.
  void SetPictureHandlers(std::function<void()> clockPictures, std::function<void()> banner) {
    clockPictures_ = std::move(clockPictures);
    banner_ = std::move(banner);
  }

  void StartNewsLoad(bool interactive);
  void SetAddress(const std::string& address);
  // Opens the bar when it is not open, or asks it to close.
  void ShowTickerBar(bool on);
  // Stops a running load, closes the bar and the strips (the page is closing).
  void Shutdown();

  TickerStrip& Preview() { return preview_; }
  TickerBar& Bar() { return bar_; }
  // Makes the tool bar anew, in its place, with the strip drawn nearest to its button size at
  // `dpi` (a tool bar cannot change the size of the pictures it has).
  void PickToolBarImages(int dpi);
  HWND BarWindow() const;
  NewsLoadThread& LoadThread() { return load_; }
  const NewsItemList& Items() const { return items_; }
  std::vector<std::string> AddressEntries() const;

 private:
  void OnInit();
  TickerStrip* BarStrip();
  void CloseBar();
  void OnNewsLoaded(int newCount);
  void HandOverNews();
  void FillDownloadList();
  void OnDownloadRowChanged(const NMLISTVIEW& change);
  void OnSecond();
  void OnLoadButtonTimer();
  void FillAddressBox();
  void SaveAddressHistory();
  void SetMode(int mode);
  void CreateToolBar();
  HWND MakeToolBar(const RECT& place, int dpi);
  void ShowStyleMenu();
  void ChooseColour(COLORREF& colour);
  void ChooseFace();
  std::string AddressText() const;
  int ComboIndex(int id) const { return static_cast<int>(::SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }

  PageServices services_ = PageServices::System();
  std::function<void()> clockPictures_;
  std::function<void()> banner_;
  NewsLoadThread load_;
  TickerStrip preview_;
  TickerBar bar_;
  fw::HyperLink webmaster_;
  fw::OwnedWindow toolBar_;
  NewsItemList items_;
  SectionMap sections_;
  std::int64_t lastUpdate_ = 0;
  int autoUpdate_ = 0;
  int lastNews_ = 5;
  std::uint32_t shownBytes_ = 0xFFFFFFFF;
  std::uint32_t buttonBytes_ = 0;
  bool initialising_ = false;
  bool filling_ = false;
};

}  // namespace ticker
