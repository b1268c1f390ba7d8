/*
 * Covers all monitors with a black topmost dialog until a key or mouse button ends it. Clicks
 * reach the window's own handlers, while keys are caught by a message filter that Create adds to
 * the thread's loop. OnDestroyed takes the filter out again and posts the quit message.
 */
#include "app/screensaver_window_stand_in.h"

#include "framework/module.h"
#include "res/startup_ids.h"

namespace app::stand_in {

ScreensaverWindow::ScreensaverWindow() : black_(::CreateSolidBrush(RGB(0, 0, 0))) {
  OnMessage(WM_INITDIALOG, [](fw::Msg& m) {
    // The virtual screen can start at negative coordinates, for example x = -1920 with a monitor
    // of that width left of the primary one.
    int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    int cx = ::GetSystemMetrics(SM_CXVIRTUALSCREEN), cy = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
    ::SetWindowPos(m.hwnd, HWND_TOPMOST, x, y, cx, cy, SWP_SHOWWINDOW);
    return TRUE;
  });
  OnMessage(WM_CTLCOLORDLG, [this](fw::Msg&) { return reinterpret_cast<LRESULT>(black_.Get()); });
  for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_CLOSE})
    OnMessage(message, [this](fw::Msg&) {
      Destroy();
      return 0;
    });
}

ScreensaverWindow::~ScreensaverWindow() {
  if (fw::MessageLoop* loop = fw::Module().GetMessageLoop()) loop->RemoveFilter(this);
}

HWND ScreensaverWindow::Create() {
  HWND hwnd = fw::Dialog::Create(IDD_SCREENSAVER_STAND_IN, nullptr);
  if (hwnd)
    if (fw::MessageLoop* loop = fw::Module().GetMessageLoop()) loop->AddFilter(this);
  return hwnd;
}

bool ScreensaverWindow::PreTranslateMessage(MSG& msg) {
  // The key only posts WM_CLOSE, so the window is destroyed by its own handler later and not in
  // the middle of the filter call.
  if (msg.message == WM_KEYDOWN && Hwnd()) ::PostMessageA(Hwnd(), WM_CLOSE, 0, 0);
  return false;
}

void ScreensaverWindow::OnDestroyed() {
  if (fw::MessageLoop* loop = fw::Module().GetMessageLoop()) loop->RemoveFilter(this);
  ::PostQuitMessage(0);
}

}  // namespace app::stand_in
