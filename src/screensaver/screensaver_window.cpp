#include "screensaver/screensaver_window.h"

#include <objbase.h>
#include <windowsx.h>

#include "clock/core/clock_options.h"
#include "clock/core/clock_placement.h"
#include "framework/dpi.h"
#include "framework/module.h"
#include "framework/screen.h"
#include "res/screensaver_ids.h"
#include "screensaver/core/screensaver_settings.h"
#include "system/settings_store.h"
#include "ticker/core/dock_geometry.h"
#include "ticker/core/known_news.h"
#include "ticker/core/news_loader.h"
#include "ticker/core/ticker_settings.h"

namespace screensaver {

namespace {

// Sent by the slideshow thread; lParam points to the Placement, valid while the send waits.
const UINT kPlaceMessage = WM_APP + 0x54;

// One stored cursor position for the process: the first mouse move a screensaver window sees.
MouseTravel& ProcessMouseTravel() {
  static MouseTravel travel;
  return travel;
}

}  // namespace

ScreensaverWindow::ScreensaverWindow(sys::SettingsStore& settings) 
    : settings_(settings), slideshow_(settings), clock_(settings), flakes_(settings), ticker_(settings) {
  OnMessage(WM_INITDIALOG, [this](fw::Msg& m) { return OnInit(m); });
  OnMessage(WM_ERASEBKGND, [this](fw::Msg& m) {
    if (eraseBuffer_) {
      fw::MemoryDC source(nullptr);
      fw::SelectGuard select(source.Get(), eraseBuffer_.Get());
      ::BitBlt(reinterpret_cast<HDC>(m.wParam), 0, 0, virtual_.right - virtual_.left, virtual_.bottom - virtual_.top,
               source.Get(), 0, 0, SRCCOPY);
    }
    return LRESULT{1};
  });
  OnMessage(WM_PAINT, [](fw::Msg& m) {
    ::ValidateRect(m.hwnd, nullptr);
    return LRESULT{0};
  });
  OnMessage(WM_CTLCOLORDLG, [this](fw::Msg&) { return reinterpret_cast<LRESULT>(black_.Get()); });
  OnMessage(WM_CTLCOLORSTATIC, [this](fw::Msg& m) {
    ::SetBkColor(reinterpret_cast<HDC>(m.wParam), RGB(0, 0, 0));
    return reinterpret_cast<LRESULT>(black_.Get());
  });
  OnTimer(snow::ScreensaverFlakes::kTimerId, [this](fw::Msg& m) {
    flakes_.OnTimer(m.wParam);
    return LRESULT{0};
  });
  OnMessage(kPlaceMessage, [this](fw::Msg& m) {
    Place(*reinterpret_cast<const Placement*>(m.lParam));
    return LRESULT{0};
  });
  for (UINT key : {WM_KEYDOWN, WM_SYSKEYDOWN})
    OnMessage(key, [](fw::Msg& m) {
      ::PostMessageA(m.hwnd, WM_CLOSE, 0, 0);
      return LRESULT{0};
    });
  OnMessage(WM_MOUSEMOVE, [](fw::Msg& m) {
    // Measured on the screen: a window moved under a still cursor gets a mouse move at other
    // client coordinates. Under Wine the window manager may move this window after it shows.
    POINT at{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    ::ClientToScreen(m.hwnd, &at);
    if (ProcessMouseTravel().EndsAt(at.x, at.y))
      ::PostMessageA(m.hwnd, WM_CLOSE, 0, 0);
    return LRESULT{0};
  });
  OnMessage(WM_LBUTTONUP, [this](fw::Msg&) {
    End();
    return LRESULT{0};
  });
  // WM_CLOSE becomes IDCANCEL in the dialog manager.
  OnCommand(IDCANCEL, [this](fw::Msg&) {
    End();
    return LRESULT{0};
  });
  OnCommand(IDOK, [](fw::Msg&) { return LRESULT{0}; });
}

ScreensaverWindow::~ScreensaverWindow() {
  if (filtering_)
    if (fw::MessageLoop* loop = fw::Module().GetMessageLoop()) loop->RemoveFilter(this);
  filtering_ = false;
  thread_.Stop();
  flakes_.Stop();
}

HWND ScreensaverWindow::Create() { return fw::Dialog::Create(IDD_SCREENSAVER, nullptr); }

LRESULT ScreensaverWindow::OnInit(fw::Msg& m) {
  sys::SettingsStore& settings = settings_;
  // 1. The news files are found relative to the loader's working folder.
  const std::string workFolder = settings.Get(ticker::kWorkFolderSetting);
  if (!workFolder.empty()) ::SetCurrentDirectoryA(workFolder.c_str());

  // 2. Brush, screen and options.
  black_.Reset(::CreateSolidBrush(RGB(0, 0, 0)));
  screenWidth_ = ::GetSystemMetrics(SM_CXSCREEN);
  screenHeight_ = ::GetSystemMetrics(SM_CYSCREEN);
  virtual_ = fw::VirtualScreenRect();
  flakesOn_ = settings.Get(kFlakesOnSetting) != 0;
  clockOn_ = settings.Get(kClockOnSetting) != 0;
  tickerOn_ = settings.Get(kTickerOnSetting) != 0;
  frameOn_ = settings.Get(kFrameOnSetting) != 0;
  tickerMode_ = settings.Get(ticker::kScreensaverModeSetting);
  slideshow_.ReadOptions();

  // 3. The picture list, unless the user chose no pictures.
  if (slideshow_.Bildertausch() > 0) slideshow_.BuildPictureList();

  // 4. The clock: its own size, placed by the slideshow.
  clock_.SetSection(clk::kDesktopClockSection);
  clock_.SetReadPlacement(false);
  // Without a stored size, the desktop clock's default at this screen's DPI.
  const int side = clk::DefaultClockSize(fw::PointDpi(POINT{0, 0}));
  clock_.SetClockSize(settings.GetOr(clk::kWidthSetting, side), settings.GetOr(clk::kHeightSetting, side));

  // 5. Every monitor black, without caption, over a black erase buffer. The pictures and the
  // clock are owned windows placed in screen coordinates, so they stay on the primary monitor.
  // Under Wine the window manager sees a full-screen window asked to span the monitors it
  // covers; one that cannot span (weston) moves it onto one monitor after it shows.
  ModifyStyle(WS_CAPTION, 0);
  const int width = virtual_.right - virtual_.left;
  const int height = virtual_.bottom - virtual_.top;
  ::SetWindowPos(m.hwnd, nullptr, virtual_.left, virtual_.top, width, height, SWP_NOZORDER | SWP_FRAMECHANGED);
  eraseBuffer_.Reset(fw::CreateDib32(width, height, nullptr));
  // The same black once more, on the layer the flakes move over (see backdrop.h).
  if (eraseBuffer_ && backdrop_.Create(m.hwnd)) backdrop_.Show(eraseBuffer_.Get(), virtual_, RECT{});

  // 6. Flakes inside this window.
  if (flakesOn_) flakes_.Start(m.hwnd);

  // 7. The picture window, with its frame; the mouse passes through it.
  if (pictures_.Create(m.hwnd)) {
    // Nobody answers a question during the screensaver: failures are only logged.
    pictures_.SetFailureNotice(PictureWindow::FailureNotice::Log);
    if (frameOn_) pictures_.LoadFrame(IDR_PICTURE_FRAME);
    pictures_.ModifyExStyle(0, WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT);
  }

  // 8. The clock, owned by this window.
  if (clockOn_ && clock_.CreateClockWindow(m.hwnd)) clock_.ShowClock(true, true);

  // 9. On top of everything.
  ::SetWindowPos(m.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RaiseOverPictures();
  if (pictures_.Hwnd()) ::EnableWindow(pictures_.Hwnd(), FALSE);

  // 10. Captions and interval were read with the options (ReadOptions).
  // 11. The flake timer was started with the flakes.
  // 12. The ticker line along the top edge.
  if (tickerOn_) SetUpTicker();

  // 13. No dragging or dropping on the clock.
  if (clock_.Hwnd()) ::EnableWindow(clock_.Hwnd(), FALSE);
  if (clock_.Face().Hwnd()) ::EnableWindow(clock_.Face().Hwnd(), FALSE);

  // 14. The slideshow thread.
  StartSlideshow();

  // 15. The screensaver's clock writes nothing when it goes.
  clock_.SetSection("");

  // 16. Keys anywhere in the program end the screensaver.
  if (fw::MessageLoop* loop = fw::Module().GetMessageLoop()) {
    loop->AddFilter(this);
    filtering_ = true;
  }
  return TRUE;
}

void ScreensaverWindow::SetUpTicker() {
  const int height = screensaver::TickerHeight(
      settings_.GetOr(ticker::kScreensaverBarHeightSetting, ticker::DefaultBarHeight(fw::PointDpi(POINT{0, 0}))));
  slideshow_.SetTickerHeight(height);
  HWND line = Item(IDT_SAVER_TICKER);
  if (!line) return;
  // The headlines of the last news build; nothing is fetched here. The first resize measures them.
  ticker_.Items() = ticker::LoadKnownNews(ticker::kKnownNewsFile);
  ticker_.Attach(line);
  ticker_.mode = tickerMode_;
  ticker_.notifyWindow = hwnd_;
  ticker::TickerStyle& style = ticker::TickerStrip::Style();
  style.bg = RGB(0, 0, 0);
  style.fg = 0xC0C0C0;
  ::EnableWindow(line, FALSE);
  // A child of the black window: the primary monitor's top edge is at minus the window's corner.
  ::SetWindowPos(line, nullptr, -virtual_.left, -virtual_.top, screenWidth_, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The backdrop lets the line show through.
  if (backdrop_.Hwnd())
    backdrop_.Show(eraseBuffer_.Get(), virtual_,
                   RECT{-virtual_.left, -virtual_.top, -virtual_.left + screenWidth_, -virtual_.top + height});
  ticker_.Start();
  ::ShowWindow(line, SW_SHOWNA);
}

void ScreensaverWindow::StartSlideshow() {
  thread_.Start([this](fw::WorkerThread& worker) {
    // The system picture decoder needs COM on this thread.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (!worker.WaitForStop(1000)) {
      do {
        slideshow_.NextPicture(pictures_, screenWidth_, screenHeight_, [this](const Placement& p) {
          ::SendMessageA(hwnd_, kPlaceMessage, 0, reinterpret_cast<LPARAM>(&p));
        });
      } while (!worker.WaitForStop(static_cast<DWORD>(slideshow_.Interval())));
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
  });
}

void ScreensaverWindow::Place(const Placement& p) {
  const UINT flags = SWP_NOSIZE | SWP_NOACTIVATE;
  // Bottom up: the backdrop over this window, then the picture. Wine raises a window on the X
  // server only when it becomes the very top one, and would keep an owned window that is merely
  // put on top of its band right over this window, under the backdrop.
  if (HWND backdrop = backdrop_.Hwnd())
    ::SetWindowPos(backdrop, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (HWND picture = pictures_.Hwnd()) {
    pictures_.PresentAt(POINT{p.picture.x, p.picture.y});
    ::SetWindowPos(picture, HWND_TOPMOST, p.picture.x, p.picture.y, 0, 0, flags | SWP_SHOWWINDOW);
  }
  if (HWND clock = clock_.Hwnd()) {
    ::SetWindowPos(clock, HWND_TOP, p.clock.x, p.clock.y, 0, 0, flags);
    if (HWND overlay = clock_.Face().Hwnd()) ::SetWindowPos(overlay, HWND_TOP, p.clock.x, p.clock.y, 0, 0, flags);
  }
  RaiseOverPictures();
}

void ScreensaverWindow::RaiseOverPictures() {
  // Not every window manager keeps owned and topmost windows above a topmost owner that was
  // raised after them: the clock and the flakes are put back on top of the screen and picture.
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  if (clock_.Hwnd()) ::SetWindowPos(clock_.Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, flags);
  if (clock_.Face().Hwnd()) ::SetWindowPos(clock_.Face().Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, flags);
  if (!flakesOn_) return;
  for (int i = 0; i < flakes_.Count() && i < snow::kFlakesUsed; ++i)
    if (snow::Flake* f = flakes_.FlakeAt(i))
      if (f->Hwnd()) ::SetWindowPos(f->Hwnd(), HWND_TOPMOST, 0, 0, 0, 0, flags);
}

void ScreensaverWindow::End() { ::PostQuitMessage(kScreensaverExitCode); }

bool ScreensaverWindow::PreTranslateMessage(MSG& msg) {
  if (msg.message == WM_KEYDOWN && hwnd_) ::PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  return false;
}

void ScreensaverWindow::OnDestroyed() {
  if (filtering_)
    if (fw::MessageLoop* loop = fw::Module().GetMessageLoop()) loop->RemoveFilter(this);
  filtering_ = false;
}

}  // namespace screensaver
