// One message as a handler sees it, the same for dialog tables, subclassed controls and
// message-only windows. `handled` starts true: a handler answers with its return value. A
// handler that sets it false passes the message on (to later table entries, then the default
// dialog processing; to the control's own procedure; to DefWindowProc) and its return value
// is not used.
#pragma once
#include "framework/win32.h"

namespace fw {

struct Msg {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool handled = true;

  WORD Id() const { return LOWORD(wParam); }
  WORD Code() const { return HIWORD(wParam); }
  const NMHDR* Notify() const { return reinterpret_cast<const NMHDR*>(lParam); }
};

}  // namespace fw
