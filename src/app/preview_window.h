// The screensaver preview inside the system's display settings: the program icon and its
// name in a child of the window the system names. It only ends the process: OK or Cancel,
// or the host destroying it, end the message loop with -1.
#pragma once
#include "framework/dialog.h"

namespace app {

constexpr int kPreviewExitCode = -1;

class PreviewWindow : public fw::Dialog {
 public:
  PreviewWindow();
  // Template 101 as a child of `host`; nullptr when `host` is no window.
  HWND Create(HWND host);

 protected:
  void OnDestroyed() override;
};

}  // namespace app
