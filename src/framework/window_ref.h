// Non-owning window handle with the few helpers the program uses everywhere. Copyable: it
// never destroys what it refers to (see OwnedWindow for that).
#pragma once
#include <string>
#include "framework/win32.h"

namespace fw {

// Wraps a handle without owning it, so copies may refer to the same window and any of them may
// outlive it. The calls go straight to Win32 with hwnd_ and do not check it first.
class WindowRef {
 public:
  WindowRef() = default;
  explicit WindowRef(HWND hwnd) : hwnd_(hwnd) {}
  HWND Hwnd() const { return hwnd_; }
  // Tests the window too, since a stored handle stays non-null after its window is destroyed.
  explicit operator bool() const { return hwnd_ != nullptr && ::IsWindow(hwnd_); }

  HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }
  std::string Text() const;
  static std::string TextOf(HWND hwnd);
  bool SetText(const std::string& text) const { return ::SetWindowTextA(hwnd_, text.c_str()) != FALSE; }
  // A missing control yields an empty string, the same as a control without text.
  std::string ItemText(int id) const { return TextOf(Item(id)); }
  bool SetItemText(int id, const std::string& text) const {
    return ::SetDlgItemTextA(hwnd_, id, text.c_str()) != FALSE;
  }
  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageA(hwnd_, msg, w, l); }
  bool Post(UINT msg, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageA(hwnd_, msg, w, l) != FALSE; }
  // Returns whether the window was visible before, not whether the call worked.
  bool Show(int cmd) const { return ::ShowWindow(hwnd_, cmd) != FALSE; }
  bool IsVisible() const { return ::IsWindowVisible(hwnd_) != FALSE; }
  RECT WindowRect() const;
  RECT ClientRect() const;
  LONG_PTR Style() const { return ::GetWindowLongPtrA(hwnd_, GWL_STYLE); }
  LONG_PTR ExStyle() const { return ::GetWindowLongPtrA(hwnd_, GWL_EXSTYLE); }
  void ModifyStyle(LONG_PTR remove, LONG_PTR add) const;
  void ModifyExStyle(LONG_PTR remove, LONG_PTR add) const;
  void CentreOnScreen() const;

 protected:
  // Derived classes change it directly when they take or give up a window.
  HWND hwnd_ = nullptr;
};

// Owns a window created with CreateWindowEx and destroys it with the object.
class OwnedWindow : public WindowRef {
 public:
  OwnedWindow() = default;
  explicit OwnedWindow(HWND hwnd) : WindowRef(hwnd) {}
  ~OwnedWindow() { Reset(); }
  // Copying is barred because two owners would both destroy the window.
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  void Reset(HWND hwnd = nullptr) {
    // A parent may have destroyed the window already, so it is checked before the call.
    // DestroyWindow works only on the thread that created the window.
    if (hwnd_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
    hwnd_ = hwnd;
  }
  // Hands ownership to the caller; the destructor then finds null and destroys nothing.
  HWND Release() {
    HWND h = hwnd_;
    hwnd_ = nullptr;
    return h;
  }
};

}  // namespace fw
