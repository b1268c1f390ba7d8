// Hears when top-level windows of other programs move, show, hide, come to the front, are
// minimised or restored, cloaked or destroyed (SetWinEventHook, out of context), so that a
// watcher can look at the windows again only when something changed rather than poll them.
#pragma once
#include "framework/win32.h"

namespace fw {

class WindowEventWatch {
 public:
  WindowEventWatch() = default;
  ~WindowEventWatch() { Stop(); }
  WindowEventWatch(const WindowEventWatch&) = delete;
  WindowEventWatch& operator=(const WindowEventWatch&) = delete;

  // Installs the hooks on the calling thread, whose message loop then receives the events.
  // False when none could be installed.
  bool Start();
  void Stop();
  bool Started() const { return count_ > 0; }

  // Grows by at least one for every event heard in the process since it started; read from any
  // thread and compared with an earlier reading.
  static unsigned Changes();

 private:
  static constexpr int kHooks = 5;
  HWINEVENTHOOK hooks_[kHooks] = {};
  int count_ = 0;
};

}  // namespace fw
