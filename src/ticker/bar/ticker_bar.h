// The ticker bar: a thin tool window docked to the top or bottom screen edge (or floating) that
// holds a ticker strip and a few icon buttons; its "Bar" menu sets the height, auto-hide and
// offers window and system commands.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "framework/app_bar_dock.h"
#include "framework/dialog.h"
#include "framework/handles.h"
#include "ticker/core/dock_geometry.h"
#include "ticker/bar/ticker_strip.h"

namespace ticker {

class TickerBar : public fw::Dialog {
 public:
  // `shell` starts the system commands, the overview page and the headlines' links.
  explicit TickerBar(sys::SettingsStore& settings, fw::Shell& shell = fw::SystemShell());
  ~TickerBar() override;

  // Builds, docks at the top and shows the bar. `optionsWindow` (the main window) is shown
  // with its ticker page by the menu's "&Optionen". True when the bar is open.
  bool Create(HWND optionsWindow = nullptr);
  void Close();
  bool IsOpen() const { return hwnd_ != nullptr && ::IsWindow(hwnd_); }

  TickerStrip& Strip() { return strip_; }
  fw::AppBarDock& Dock() { return dock_; }
  bool Themed() const { return themed_; }
  int Height() const { return height_; }

  // The "Bar" menu as it is shown: `menu` owns it, the result is its popup.
  HMENU BuildMenu(fw::MenuHandle& menu) const;

  // Called after the menu's "&Tickerleiste schließen" closed the bar.
  void SetClosedByMenu(std::function<void()> closed) { closedByMenu_ = std::move(closed); }

 private:
  class Theme;

  void Layout(int width, int height);
  void ShowMenu();
  void OpenOverview();
  void Cascade();
  void SetBarHeight(int height);
  void ShowOptions();
  bool PaintBackground(HDC dc);
  // The thin frame and the sizing zone for the DPI of the bar's monitor.
  void SetFrameForDpi(int dpi);
  void LoadButtonIcons(int dpi);

  sys::SettingsStore& settings_;
  TickerStrip strip_;
  fw::AppBarDock dock_;
  fw::IconHandle icons_[6];
  HWND options_ = nullptr;
  int height_ = kDefaultBarHeight;
  int frame_ = 1;  // pixels of frame on each side
  bool themed_ = false;
  std::unique_ptr<Theme> theme_;
  fw::Shell& shell_;
  std::function<void()> closedByMenu_;
};

}  // namespace ticker
