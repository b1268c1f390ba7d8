// Real keyboard and mouse input for the snow tests, released again by the destructor.
#pragma once
#include "framework/win32.h"

namespace testsupport {

class HeldKey {
 public:
  explicit HeldKey(WORD key) : key_(key) { Send(0); }
  ~HeldKey() { Release(); }
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;
  void Release() {
    // Only a key still down is released, so the destructor adds no second key-up after an explicit
    // Release.
    if (down_) Send(KEYEVENTF_KEYUP);
  }

 private:
  void Send(DWORD flags) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key_;
    in.ki.dwFlags = flags;
    ::SendInput(1, &in, sizeof in);
    down_ = (flags & KEYEVENTF_KEYUP) == 0;
  }
  WORD key_;
  bool down_ = false;
};

inline void MouseTo(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  // Absolute mouse coordinates run from 0 to 65535 over the primary screen. Half the width is
  // added before dividing to round: at 1920 pixels wide, x = 960 gives 62914560 / 1919 = 32785,
  // and x = 1919 gives 65535.
  in.mi.dx = (x * 65535 + ::GetSystemMetrics(SM_CXSCREEN) / 2) / (::GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = (y * 65535 + ::GetSystemMetrics(SM_CYSCREEN) / 2) / (::GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(1, &in, sizeof in);
}

inline void MouseButtons(DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  ::SendInput(1, &in, sizeof in);
}

}  // namespace testsupport
