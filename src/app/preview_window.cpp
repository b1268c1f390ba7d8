#include "app/preview_window.h"

#include "res/startup_ids.h"

namespace app {

PreviewWindow::PreviewWindow() {
  // The host owns activation and the mouse; the preview must not take them over.
  for (UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN})
    OnMessage(message, [](fw::Msg&) { return 0; });
  auto close = [this](fw::Msg&) {
    Destroy();
    return 0;
  };
  OnCommand(IDOK, close);
  OnCommand(IDCANCEL, close);
}

HWND PreviewWindow::Create(HWND host) {
  if (!host || !::IsWindow(host)) return nullptr;
  return fw::Dialog::Create(IDD_PREVIEW, host);
}

void PreviewWindow::OnDestroyed() {
  // Closed by OK or Cancel, or by the host going away: either way the preview process ends.
  ::PostQuitMessage(kPreviewExitCode);
}

}  // namespace app
