/*
 * Manages a notification area icon, the animated hiding of a window towards it, and its popup
 * menu. TrayIcon keeps the icon's data in members, and Record turns them into a fresh structure
 * for each shell call. An optional worker thread refreshes the icon and adds it again when that
 * fails. The free functions work without a TrayIcon object and take the window they act on as an
 * argument.
 */
#include "app/tray_icon.h"

#include "framework/handles.h"
#include "framework/module.h"
#include "res/main_window_ids.h"

namespace app {

NOTIFYICONDATAA TrayIcon::Record() const {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  // The shell identifies an icon by window and id together, so SetOwner has to come before Start.
  data.hWnd = owner_;
  data.uID = id_;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  data.hIcon = icon_;
  lstrcpynA(data.szTip, tip_.c_str(), 128);
  return data;
}

bool TrayIcon::Start(UINT id, HICON icon, const std::string& tip, bool keepAlive) {
  id_ = id;
  icon_ = icon;
  // szTip holds 128 characters including the terminating zero, which leaves 127 for the text.
  tip_ = tip.substr(0, 127);
  Add();
  if (keepAlive) {
    keepAlive_.Stop();
    keepAlive_.Start([this](fw::WorkerThread& self) {
      // A refresh fails once the shell no longer knows the icon, as after a restart of Explorer;
      // adding it again brings it back within about five seconds.
      while (!self.WaitForStop(5000))
        if (!Refresh()) Add();
    });
  }
  return true;
}

bool TrayIcon::Add() {
  NOTIFYICONDATAA data = Record();
  bool ok = ::Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
  // Set only on success and not cleared on failure: a repeated add that the shell refuses because
  // the icon is there must not make Remove skip the deletion.
  if (ok) added_ = true;
  return ok;
}

bool TrayIcon::Refresh() {
  NOTIFYICONDATAA data = Record();
  return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void TrayIcon::Remove() {
  // The thread has to end first, or it could add the icon again after the deletion.
  keepAlive_.Stop();
  // Only once: under Wine every NIM_DELETE blocks for about two seconds.
  if (!owner_ || !added_.exchange(false)) return;
  NOTIFYICONDATAA data = Record();
  ::Shell_NotifyIconA(NIM_DELETE, &data);
}

RECT GetTrayRect() {
  TrayFacts facts;
  auto toRect = [](const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; };
  HWND tray = ::FindWindowA("Shell_TrayWnd", nullptr);
  if (tray) {
    HWND notify = ::FindWindowExA(tray, nullptr, "TrayNotifyWnd", nullptr);
    RECT r{};
    if (notify && ::GetWindowRect(notify, &r)) {
      facts.hasNotifyArea = true;
      facts.notifyArea = toRect(r);
    }
    if (::GetWindowRect(tray, &r)) {
      facts.hasTrayWindow = true;
      facts.trayWindow = toRect(r);
    }
  }
  // The taskbar's position and edge are asked for only when the notification area was not found;
  // ComputeTrayRect then works from whichever facts were gathered.
  if (!facts.hasNotifyArea) {
    APPBARDATA bar{};
    bar.cbSize = sizeof bar;
    if (::SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) {
      facts.shellAnswered = true;
      facts.taskbar = toRect(bar.rc);
      switch (bar.uEdge) {
        case ABE_LEFT: facts.edge = TaskbarEdge::Left; break;
        case ABE_TOP: facts.edge = TaskbarEdge::Top; break;
        case ABE_RIGHT: facts.edge = TaskbarEdge::Right; break;
        default: facts.edge = TaskbarEdge::Bottom; break;
      }
    }
  }
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  facts.workArea = toRect(work);
  Rect r = ComputeTrayRect(facts);
  return RECT{r.left, r.top, r.right, r.bottom};
}

void HideToTray(HWND window, bool animate) {
  if (animate) {
    ANIMATIONINFO info{};
    info.cbSize = sizeof info;
    // When the user has switched window animation off, iMinAnimate is 0 and the window is hidden
    // at once.
    if (::SystemParametersInfoA(SPI_GETANIMATION, sizeof info, &info, 0) && info.iMinAnimate) {
      RECT from{};
      ::GetWindowRect(window, &from);
      RECT to = GetTrayRect();
      ::DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
    }
  }
  ::ShowWindow(window, SW_HIDE);
}

POINT ClampToNearestMonitor(POINT point) {
  if (::MonitorFromPoint(point, MONITOR_DEFAULTTONULL)) return point;
  HMONITOR nearest = ::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (nearest && ::GetMonitorInfoA(nearest, &info)) {
    // With a monitor from 0 to 1920, an x of -5 becomes 0, while y stays as it was.
    if (point.x < info.rcMonitor.left) point.x = info.rcMonitor.left;
    if (point.x > info.rcMonitor.right) point.x = info.rcMonitor.right;
  }
  return point;
}

UINT ShowTrayMenu(HWND owner, const TrayMenuState& state) {
  fw::MenuHandle menu(::LoadMenuA(fw::Module().Instance(), MAKEINTRESOURCEA(IDM_TRAY_MENU)));
  if (!menu.Get()) return 0;
  // The popup belongs to the loaded menu and is destroyed with it, so it needs no handle of its
  // own.
  HMENU popup = ::GetSubMenu(menu.Get(), 0);
  ::SetMenuDefaultItem(popup, IDM_TRAY_TOGGLE, FALSE);
  ::CheckMenuItem(popup, IDM_TRAY_SNOW, MF_BYCOMMAND | (state.snowOn ? MF_CHECKED : MF_UNCHECKED));
  ::CheckMenuItem(popup, IDM_TRAY_CLOCK, MF_BYCOMMAND | (state.clockShown ? MF_CHECKED : MF_UNCHECKED));
  ::CheckMenuItem(popup, IDM_TRAY_TICKER, MF_BYCOMMAND | (state.tickerShown ? MF_CHECKED : MF_UNCHECKED));
  POINT cursor{};
  ::GetCursorPos(&cursor);
  cursor = ClampToNearestMonitor(cursor);
  // The owner must be in front, or the menu does not close when the user clicks elsewhere.
  ::SetForegroundWindow(owner);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND, so the caller
  // has to carry the command out. The WM_NULL posted afterwards forces a switch to the owner;
  // without it the menu may vanish at once the next time it is opened.
  UINT command = static_cast<UINT>(::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                    cursor.x, cursor.y, 0, owner, nullptr));
  ::PostMessageA(owner, WM_NULL, 0, 0);
  return command;
}

}  // namespace app
