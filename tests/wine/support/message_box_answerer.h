// Answers the next message box of this process from a thread of its own and keeps its text.
#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "framework/win32.h"

namespace testsupport {

// Answers the next message box of this process and keeps its text.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() : thread_([this] { Run(); }) {}
  ~MessageBoxAnswerer() { Finish(); }
  // Stops looking and waits, so that text and caption may be read.
  void Finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::string text;
  std::string caption = "(no box)";

 private:
  // Other windows are dialogs too (flakes, pages): the box is the dialog of this process with
  // an OK button.
  static BOOL CALLBACK FindBox(HWND hwnd, LPARAM found) {
    char name[16] = {};
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    ::GetClassNameA(hwnd, name, sizeof name);
    if (pid != ::GetCurrentProcessId() || std::string(name) != "#32770" || !::GetDlgItem(hwnd, IDOK)) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  void Run() {
    for (int i = 0; i < 500 && !stop_; ++i) {
      HWND box = nullptr;
      ::EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&box));
      if (box && ::IsWindowVisible(box)) {
        char buffer[512] = {};
        ::GetWindowTextA(box, buffer, sizeof buffer);
        caption = buffer;
        ::GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
        text = buffer;
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        return;
      }
      ::Sleep(10);
    }
  }
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testsupport
