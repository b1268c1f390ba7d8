// Takes over an existing control through SetWindowSubclass, with the object as reference data.
#pragma once
#include "framework/msg.h"
#include "framework/window_ref.h"

namespace fw {

class ControlSubclass : public WindowRef {
 public:
  ControlSubclass() = default;
  virtual ~ControlSubclass() { Detach(); }
  ControlSubclass(const ControlSubclass&) = delete;
  ControlSubclass& operator=(const ControlSubclass&) = delete;

  bool Attach(HWND control);
  void Detach();

 protected:
  // Answers the message, or clears `m.handled` to let the control's own procedure run.
  virtual LRESULT OnSubclassMessage(Msg& m) = 0;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefSubclassProc(hwnd_, message, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR data);
};

}  // namespace fw
