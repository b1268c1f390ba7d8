// Stand-in for the screensaver window: a black topmost window over the whole screen that any
// key or click ends, so that the screensaver start already runs its whole way.
#pragma once
#include "framework/dialog.h"
#include "framework/handles.h"
#include "framework/message_loop.h"

namespace app::stand_in {

class ScreensaverWindow : public fw::Dialog, private fw::MessageFilter {
 public:
  ScreensaverWindow();
  ~ScreensaverWindow() override;
  // No parent; nullptr when it cannot be created.
  HWND Create();

 protected:
  void OnDestroyed() override;

 private:
  bool PreTranslateMessage(MSG& msg) override;
  fw::Brush black_;
};

}  // namespace app::stand_in
