// The ticker sub-page (template 258): where the news come from, which offered files to fetch,
// how the ticker looks and moves, the ticker bar, and the news load. It owns the preview strip;
// the news, the load, its schedule and the bar belong to the TickerRuntime.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/page.h"
#include "framework/hyperlink.h"
#include "framework/window_ref.h"
#include "ticker/core/news_item.h"
#include "ticker/core/ticker_ini.h"
#include "ticker/runtime/news_load_thread.h"
#include "framework/shell_open.h"
#include "ticker/bar/ticker_bar.h"
#include "ticker/runtime/ticker_runtime.h"
#include "ticker/bar/ticker_strip.h"

namespace ticker {

class TickerSubPage : public fw::Page, private TickerRuntimeObserver {
 public:
  static constexpr UINT_PTR kLoadButtonTimer = 2000;

  TickerSubPage(TickerRuntime& runtime, sys::SettingsStore& settings, fw::Shell& shell = fw::SystemShell());
  ~TickerSubPage() override;

  HWND Create(HWND parent);

  // Called with an address that is no ticker INI but a feed or a site's page naming feeds: the
  // frame offers it as an own source instead of refusing it.
  void SetFeedOffer(std::function<void(const std::string& address)> offer) { feedOffer_ = std::move(offer); }
  // A load of the address in the box, through the runtime.
  void StartNewsLoad(bool interactive);
  void SetAddress(const std::string& address);
  // Lets go of the runtime and the preview strip (the page is closing).
  void Shutdown();

  TickerStrip& Preview() { return preview_; }
  TickerBar& Bar() { return runtime_.Bar(); }
  // Makes the tool bar anew, in its place, with the strip drawn nearest to its button size at
  // `dpi` (a tool bar cannot change the size of the pictures it has).
  void PickToolBarImages(int dpi);
  HWND BarWindow() const;
  NewsLoadThread& LoadThread() { return runtime_.LoadThread(); }
  const NewsItemList& Items() const { return runtime_.Items(); }
  std::vector<std::string> AddressEntries() const;

 private:
  void OnInitPage() override;
  // What the runtime tells.
  void OnBarShown(bool open) override;
  void OnLoadStatus(const std::string& text) override;
  void OnNewsArrived(int newCount) override;
  void OnSecond(bool counting, std::int64_t remaining) override;
  bool OnFeedOffered(const std::string& address) override;
  void FillDownloadList();
  void OnDownloadRowChanged(const NMLISTVIEW& change);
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

  sys::SettingsStore& settings_;
  TickerRuntime& runtime_;
  fw::Shell& shell_;
  std::function<void(const std::string& address)> feedOffer_;
  TickerStrip preview_;
  fw::HyperLink webmaster_;
  fw::OwnedWindow toolBar_;
  std::uint32_t shownBytes_ = 0xFFFFFFFF;
  std::uint32_t buttonBytes_ = 0;
  bool initialising_ = false;
  bool filling_ = false;
};

}  // namespace ticker
