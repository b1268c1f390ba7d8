// The tick at which a condition on a snow field's windows came true. The field's worker sends
// each tick's window work to the UI thread and counts the tick only once that work is done, so
// the condition is looked at right after each such message: a test thread that is slow to look
// (a loaded machine) does not count the ticks it took to look as the field's.
#pragma once
#include <functional>

#include "snow/snow_field.h"
#include "support/pump.h"

namespace testsupport {

namespace tick_when_detail {

struct Watch {
  snow::SnowField* field;
  const std::function<bool()>* done;
  long at = -1;
  int depth = 0;  // window procedures running now, of the hooked kind
};

// Hook procedures take no data of their own: the watch of this thread's TickWhen.
inline Watch*& Current() {
  thread_local Watch* watch = nullptr;
  return watch;
}

inline LRESULT CALLBACK Before(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION && Current()) ++Current()->depth;
  return ::CallNextHookEx(nullptr, code, w, l);
}

inline LRESULT CALLBACK After(int code, WPARAM w, LPARAM l) {
  Watch* watch = Current();
  // The outermost message sent by another thread: the worker waits in its send, so the tick
  // whose work this is has not been counted yet.
  if (code == HC_ACTION && watch && --watch->depth <= 0) {
    watch->depth = 0;
    if (watch->at < 0 && ::InSendMessage() && (*watch->done)()) watch->at = watch->field->Ticks() + 1;
  }
  return ::CallNextHookEx(nullptr, code, w, l);
}

class Hook {
 public:
  Hook(int kind, HOOKPROC proc) : hook_(::SetWindowsHookExA(kind, proc, nullptr, ::GetCurrentThreadId())) {}
  ~Hook() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
  }
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;

 private:
  HHOOK hook_;
};

}  // namespace tick_when_detail

// Pumps until `done` holds and returns the tick whose window work made it hold (the ticks done
// so far when it holds at once), or -1 when it does not within `timeoutMs`.
inline long TickWhen(snow::SnowField& field, const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  using namespace tick_when_detail;
  if (done()) return field.Ticks();
  Watch watch{&field, &done};
  Current() = &watch;
  {
    Hook before(WH_CALLWNDPROC, &Before);
    Hook after(WH_CALLWNDPROCRET, &After);
    // Without the hooks (or for a change made outside a tick's work) the ticks counted when the
    // pump looks: never fewer than the field took.
    PumpUntil(
        [&] {
          if (watch.at < 0 && done()) watch.at = field.Ticks();
          return watch.at >= 0;
        },
        timeoutMs);
  }
  Current() = nullptr;
  return watch.at;
}

}  // namespace testsupport
