/*
 * Implements the longer window helpers on the stored handle: text, rectangles, style bits and
 * centring.
 */
#include "framework/window_ref.h"

#include <vector>

namespace fw {

std::string WindowRef::TextOf(HWND hwnd) {
  int length = ::GetWindowTextLengthA(hwnd);
  if (length <= 0) return std::string();
  // One extra byte for the terminator that GetWindowTextA writes.
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  int got = ::GetWindowTextA(hwnd, buffer.data(), length + 1);
  // Uses the count really copied, because the reported length may exceed it.
  return std::string(buffer.data(), got > 0 ? static_cast<size_t>(got) : 0);
}

std::string WindowRef::Text() const { return TextOf(hwnd_); }

RECT WindowRef::WindowRect() const {
  // Stays all zero if the call fails.
  RECT r{};
  ::GetWindowRect(hwnd_, &r);
  return r;
}

RECT WindowRef::ClientRect() const {
  RECT r{};
  ::GetClientRect(hwnd_, &r);
  return r;
}

// Removal comes first, so a bit in both masks ends up set.
void WindowRef::ModifyStyle(LONG_PTR remove, LONG_PTR add) const {
  ::SetWindowLongPtrA(hwnd_, GWL_STYLE, (Style() & ~remove) | add);
}

void WindowRef::ModifyExStyle(LONG_PTR remove, LONG_PTR add) const {
  ::SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, (ExStyle() & ~remove) | add);
}

void WindowRef::CentreOnScreen() const {
  // Centres in the primary monitor's work area: 1920 wide with an 800 wide window gives an offset
  // of 560.
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT r = WindowRect();
  int w = r.right - r.left, h = r.bottom - r.top;
  ::SetWindowPos(hwnd_, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace fw
