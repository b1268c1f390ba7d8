#include "app/activation_answer.h"

#include "system/process_state.h"

namespace app {

LRESULT AnswerActivation(HWND window) {
  // Topmost for a moment, so that the window gets in front even when this process is not
  // allowed to take the foreground.
  ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (!::ShowWindow(window, SW_SHOWNA)) ::ShowWindow(window, SW_RESTORE);
  ::ShowWindow(window, SW_SHOW);
  ::SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return static_cast<LRESULT>(sys::ActivationMessage());
}

}  // namespace app
