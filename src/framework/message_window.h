// A message-only window that hands its messages to a handler. A worker thread sends it a
// message to have work done on the thread that made the window, while the worker waits.
// Message-only windows get no broadcasts; one that must hear of a display change
// (WM_DISPLAYCHANGE) is made as a hidden top-level window instead.
#pragma once
#include <functional>

#include "framework/msg.h"

namespace fw {

class MessageWindow {
 public:
  // Answers a message, or clears `m.handled` to let the default window procedure have it.
  using Handler = std::function<LRESULT(Msg& m)>;

  MessageWindow() = default;
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  enum class Kind { kMessageOnly, kHearsBroadcasts };

  // Creates the window on the calling thread; false on failure.
  bool Create(Handler handler, Kind kind = Kind::kMessageOnly);
  void Destroy();
  HWND Hwnd() const { return hwnd_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
  Handler handler_;
};

}  // namespace fw
