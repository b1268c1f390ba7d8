/*
 * Sets up a dialog whose constructor installs the handlers for its title, the activation message
 * and command lines sent by WM_COPYDATA. The exit command destroys the window, and OnDestroyed
 * then posts the quit message that ends the message loop.
 */
#include "app/main_window_stand_in.h"

#include "app/activation_answer.h"
#include "app/core/program_info.h"
#include "app/process_state.h"
#include "app/program_name.h"
#include "res/startup_ids.h"

namespace app::stand_in {

MainDialog::MainDialog() {
  OnMessage(WM_INITDIALOG, [this](fw::Msg&) {
    SetText(MainWindowTitle(ProgramName()));
    return TRUE;
  });
  // "Exit" of the real main window.
  OnCommand(kExitCommand, [this](fw::Msg&) {
    Destroy();
    return 0;
  });
  OnMessage(ActivationMessage(), [](fw::Msg& m) { return AnswerActivation(m.hwnd); });
  OnMessage(WM_COPYDATA, [this](fw::Msg& m) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(m.lParam);
    if (data && data->dwData == kCommandLineTransferId && data->lpData && data->cbData > 0) {
      const char* text = static_cast<const char*>(data->lpData);
      // The length stops at the first zero or at cbData, whichever comes first, so a block without
      // a terminating zero is not read past its end.
      lastHandOver_.assign(text, ::strnlen(text, data->cbData));
      SetItemText(IDC_MAIN_STAND_IN_HANDOVER, lastHandOver_);
    }
    return 0;
  });
}

HWND MainDialog::Create() { return fw::Dialog::Create(IDD_MAIN_STAND_IN, nullptr); }

void MainDialog::OnDestroyed() { ::PostQuitMessage(0); }

}  // namespace app::stand_in
