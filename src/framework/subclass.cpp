/*
 * Routes a control's messages to the object whose pointer was stored as reference data. Attach and
 * Detach pair the hook with hwnd_, and Proc falls back to the control's own procedure when a
 * message is left unhandled.
 */
#include "framework/subclass.h"

namespace fw {

namespace {
constexpr UINT_PTR kSubclassId = 0x6C66;
}

bool ControlSubclass::Attach(HWND control) {
  // One object serves one control, so the earlier one is let go even if the new attach then fails.
  Detach();
  if (!control || !::SetWindowSubclass(control, &ControlSubclass::Proc, kSubclassId,
                                       reinterpret_cast<DWORD_PTR>(this)))
    return false;
  hwnd_ = control;
  return true;
}

void ControlSubclass::Detach() {
  if (hwnd_ && ::IsWindow(hwnd_)) ::RemoveWindowSubclass(hwnd_, &ControlSubclass::Proc, kSubclassId);
  hwnd_ = nullptr;
}

LRESULT CALLBACK ControlSubclass::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR data) {
  auto* self = reinterpret_cast<ControlSubclass*>(data);
  // The window is going away: unhook and forget the handle here, so a later Detach has nothing to
  // remove. OnSubclassMessage does not see this message.
  if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, &ControlSubclass::Proc, kSubclassId);
    self->hwnd_ = nullptr;
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
  }
  Msg m{hwnd, message, wParam, lParam};
  const LRESULT result = self->OnSubclassMessage(m);
  return m.handled ? result : ::DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace fw
