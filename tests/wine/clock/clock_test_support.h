// Helpers for the clock's Wine tests: fixture paths, answering modal dialogs and pop-up menus
// from inside their own message loops, and the program's quit code. Drops and scratch files
// are in support/.
#pragma once
#include <cstring>
#include <functional>
#include <string>

#include "framework/message_loop.h"
#include "framework/win32.h"
#include "support/temp_files.h"

namespace clocktest {

class Autopilot;
inline Autopilot* g_active = nullptr;  // one autopilot at a time: the timer procedure has no context

std::string Fixture(const char* name);

// Runs `step` on a thread timer every 50 ms while nested message loops (menus, modal dialogs)
// run, until it returns true or the guard goes.
class Autopilot {
 public:
  explicit Autopilot(std::function<bool()> step);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;
  bool Done() const { return done_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  std::function<bool()> step_;
  UINT_PTR timer_;
  int ticks_ = 0;
  bool done_ = false;
};

// A visible top-level window of this thread with the given class ("#32768" menus, "#32770"
// dialogs) and, when given, caption, or one holding a control with the given id; nullptr when
// there is none.
HWND FindThreadWindow(const char* className, const char* caption = nullptr, int controlId = 0);

// Picks the n-th item (0-based, separators not counted) of the open pop-up menu by keyboard.
bool ChooseMenuItem(int index);

// Pumps until WM_QUIT arrives; its exit code, or -1000 after the timeout.
int WaitForQuit(DWORD timeoutMs);

// Copies a clock fixture to a fresh file in the temporary folder and deletes it at the end.
class TempPicture : public testsupport::TempCopy {
 public:
  TempPicture(const char* fixture, const char* name) : TempCopy(Fixture(fixture), name) {}
  bool ReplaceWith(const char* fixture) const { return TempCopy::ReplaceWith(Fixture(fixture)); }
};

// ---- definitions
inline std::string Fixture(const char* name) { return std::string(GLIMMERFALL_FIXTURES) + "/clock/" + name; }

inline Autopilot::Autopilot(std::function<bool()> step) : step_(std::move(step)), timer_(0) {
  g_active = this;
  timer_ = ::SetTimer(nullptr, 0, 50, &Autopilot::OnTimer);
}

inline Autopilot::~Autopilot() {
  if (timer_) ::KillTimer(nullptr, timer_);
  g_active = nullptr;
}

inline void CALLBACK Autopilot::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  Autopilot* self = g_active;
  if (!self) return;
  if (!self->done_ && self->step_()) {
    self->done_ = true;
    self->ticks_ = 0;
    return;
  }
  // A step that never finds its window, or a message box nobody expected, must not leave the
  // test stuck in a nested loop: after 5 s, menus and owned dialogs are cancelled.
  if (++self->ticks_ > 100) {
    ::EndMenu();
    HWND active = ::GetActiveWindow();
    if (active && ::GetWindow(active, GW_OWNER) &&
        (::GetWindowLongPtrA(active, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
      ::PostMessageA(active, WM_COMMAND, IDCANCEL, 0);
  }
}

inline HWND FindThreadWindow(const char* className, const char* caption, int controlId) {
  struct Search {
    const char* className;
    const char* caption;
    int controlId;
    HWND found;
  } search{className, caption, controlId, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        char cls[64] = {};
        ::GetClassNameA(hwnd, cls, sizeof cls);
        if (!::IsWindowVisible(hwnd) || std::strcmp(cls, s->className) != 0) return TRUE;
        if (s->controlId && !::GetDlgItem(hwnd, s->controlId)) return TRUE;
        if (s->caption) {
          char text[128] = {};
          ::GetWindowTextA(hwnd, text, sizeof text);
          if (std::strcmp(text, s->caption) != 0) return TRUE;
        }
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

inline bool ChooseMenuItem(int index) {
  HWND menu = FindThreadWindow("#32768");
  if (!menu) return false;
  for (int i = 0; i <= index; ++i) ::PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  ::PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  return true;
}

inline int WaitForQuit(DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < timeoutMs) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      fw::ProcessMessage(msg);
    }
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return -1000;
}

}  // namespace clocktest
