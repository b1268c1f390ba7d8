// The icon in the taskbar's notification area, its keep-alive thread, and hiding into it.
#pragma once
#include <atomic>
#include <string>

#include "app/core/tray_rect.h"
#include "framework/win32.h"
#include "framework/worker_thread.h"

namespace app {

constexpr UINT kTrayCallbackMessage = WM_APP + 100;

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon() { Remove(); }
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  void SetOwner(HWND owner) { owner_ = owner; }
  bool Start(UINT id, HICON icon, const std::string& tip, bool keepAlive);
  bool Add();
  bool Refresh();
  void Remove();
  HICON Icon() const { return icon_; }

 private:
  NOTIFYICONDATAA Record() const;

  fw::WorkerThread keepAlive_;
  std::string tip_;
  HICON icon_ = nullptr;
  UINT id_ = 0;
  HWND owner_ = nullptr;
  std::atomic<bool> added_{false};  // the keep-alive thread adds too
};

RECT GetTrayRect();
void HideToTray(HWND window, bool animate);

// The check marks of the tray menu.
struct TrayMenuState {
  bool snowOn = false;
  bool clockShown = false;
  bool tickerShown = false;
};

// Shows tray menu 241 at the cursor and returns the chosen command (0 for none).
UINT ShowTrayMenu(HWND owner, const TrayMenuState& state);

// Moves x into the nearest monitor's horizontal extent when the point lies on no monitor.
POINT ClampToNearestMonitor(POINT point);

}  // namespace app
