// The screensaver: a black topmost window over the whole screen with the user's flakes, the
// slideshow, the desktop clock moving beside the pictures and the ticker line along the top
// edge, until a key, a click or a mouse move ends it with exit code -1.
//
// The slideshow thread decodes and composes each picture into the PictureWindow's next
// composition (see picture_window.h for the lock) and then sends this window one message that
// shows it and moves the picture and the clock; all window calls stay on the UI thread.
#pragma once
#include "clock/desktop_clock.h"
#include "framework/dialog.h"
#include "framework/handles.h"
#include "framework/message_loop.h"
#include "framework/worker_thread.h"
#include "screensaver/backdrop.h"
#include "screensaver/picture_window.h"
#include "screensaver/slideshow.h"
#include "snow/screensaver_flakes.h"
#include "system/settings_store.h"
#include "ticker/bar/ticker_strip.h"

namespace screensaver {

constexpr int kScreensaverExitCode = -1;

class ScreensaverWindow : public fw::Dialog, private fw::MessageFilter {
 public:
  explicit ScreensaverWindow(sys::SettingsStore& settings);
  ~ScreensaverWindow() override;

  // Template 248 without parent, registered as key filter; nullptr when it cannot be made.
  HWND Create();

  Slideshow& Slides() { return slideshow_; }
  PictureWindow& Pictures() { return pictures_; }
  clk::DesktopClock& Clock() { return clock_; }
  snow::ScreensaverFlakes& Flakes() { return flakes_; }
  bool FlakesOn() const { return flakesOn_; }
  bool ClockOn() const { return clockOn_; }
  bool TickerOn() const { return tickerOn_; }
  int TickerMode() const { return tickerMode_; }
  ticker::TickerStrip& Ticker() { return ticker_; }

 protected:
  void OnDestroyed() override;

 private:
  LRESULT OnInit(fw::Msg& m);
  void SetUpTicker();
  void StartSlideshow();
  void Place(const Placement& placement);
  void RaiseOverPictures();
  void End();
  bool PreTranslateMessage(MSG& msg) override;

  sys::SettingsStore& settings_;
  fw::Brush black_;
  fw::Bitmap eraseBuffer_;  // also the backdrop's picture
  int screenWidth_ = 0;  // the primary monitor: pictures, clock and ticker
  int screenHeight_ = 0;
  RECT virtual_{};       // every monitor: the black window and its flakes
  bool flakesOn_ = true;
  bool clockOn_ = true;
  bool tickerOn_ = false;
  bool frameOn_ = true;
  int tickerMode_ = 0;
  bool filtering_ = false;

  Backdrop backdrop_;  // the black under the flakes, over this window
  Slideshow slideshow_;
  PictureWindow pictures_;
  clk::DesktopClock clock_;
  snow::ScreensaverFlakes flakes_;
  ticker::TickerStrip ticker_;
  fw::WorkerThread thread_;  // last: stops before the windows it works on go
};

}  // namespace screensaver
