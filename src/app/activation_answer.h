// How a running instance's main window answers the activation message of a second start:
// it comes to the front (shown again if it was hidden in the tray) and answers with the
// message's own number, by which the second start knows it found the program.
#pragma once
#include "framework/win32.h"

namespace app {

// Topmost without moving, SW_SHOWNA, SW_RESTORE when it was hidden, SW_SHOW, not topmost
// again. Returns the activation message's number: the answer the window must give.
LRESULT AnswerActivation(HWND window);

}  // namespace app
