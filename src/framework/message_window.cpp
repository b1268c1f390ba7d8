/*
 * Gives a std::function the messages of an invisible window. One window class serves all the
 * objects, and each window finds its own object through GWLP_USERDATA, which is set during
 * creation and cleared before destruction. Messages sent from other threads run the handler on the
 * thread that created the window.
 */
#include "framework/message_window.h"

#include "framework/module.h"

namespace fw {

namespace {

const char* const kClassName = "GlimmerfallMessageWindow";

bool RegisterOnce(WNDPROC proc) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  HINSTANCE instance = Module().Instance();
  if (::GetClassInfoExA(instance, kClassName, &wc)) return true;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  // Another thread may register the class between the check and this call; that counts as success.
  return ::RegisterClassExA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

MessageWindow::~MessageWindow() { Destroy(); }

bool MessageWindow::Create(Handler handler, Kind kind) {
  // An existing window keeps its handler, and the one passed in is ignored.
  if (hwnd_) return true;
  if (!RegisterOnce(&MessageWindow::Proc)) return false;
  // Stored before the window is made, because CreateWindowEx already sends messages to it.
  handler_ = std::move(handler);
  if (kind == Kind::kHearsBroadcasts) {
    // Never shown; a tool window, so that it would have no taskbar button if it were.
    hwnd_ = ::CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              Module().Instance(), this);
    return hwnd_ != nullptr;
  }
  hwnd_ = ::CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Module().Instance(), this);
  return hwnd_ != nullptr;
}

void MessageWindow::Destroy() {
  // The object is unlinked first, so the messages sent by DestroyWindow go to the default
  // procedure and not to the handler. DestroyWindow works only on the thread that created the
  // window.
  HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  if (hwnd) {
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd);
  }
}

LRESULT CALLBACK MessageWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE find no object yet and get default handling.
  if (self && self->handler_) {
    Msg m{hwnd, message, wParam, lParam};
    const LRESULT result = self->handler_(m);
    if (m.handled) return result;
  }
  return ::DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace fw
