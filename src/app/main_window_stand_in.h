// Stand-in for the main window until the real one exists: a small window from its own
// template that already speaks the single-instance protocol (it answers the activation
// message and takes command lines handed over by WM_COPYDATA), so that every start path and
// the hand-over between processes run now.
#pragma once
#include <string>

#include "framework/dialog.h"

namespace app::stand_in {

constexpr int kExitCommand = 1024;

class MainDialog : public fw::Dialog {
 public:
  MainDialog();
  // Modeless, no parent, hidden until shown.
  HWND Create();
  // Without the tray icon yet, hiding into the tray only hides.
  void HideToTray() { Show(SW_HIDE); }
  // The last command line handed over.
  const std::string& LastHandOver() const { return lastHandOver_; }

 protected:
  void OnDestroyed() override;

 private:
  std::string lastHandOver_;
};

}  // namespace app::stand_in
