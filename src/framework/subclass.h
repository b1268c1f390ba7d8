// Takes over an existing control through SetWindowSubclass, with the object as reference data.
#pragma once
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
  // Set `handled` to answer the message; otherwise the control's own procedure runs.
  virtual LRESULT OnSubclassMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = 0;
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefSubclassProc(hwnd_, message, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR data);
};

}  // namespace fw
