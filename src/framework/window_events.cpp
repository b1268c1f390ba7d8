#include "framework/window_events.h"

#include <atomic>

namespace fw {

namespace {

// The system calls the hook without a context pointer: one counter for the process, which
// every watcher reads as a difference.
std::atomic<unsigned> g_windowEvents{0};

void CALLBACK OnWindowEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  // The window itself, not its caret, cursor or one of its parts.
  if (!window || object != OBJID_WINDOW || child != CHILDID_SELF) return;
  g_windowEvents.fetch_add(1, std::memory_order_relaxed);
}

#ifndef EVENT_OBJECT_CLOAKED
#define EVENT_OBJECT_CLOAKED 0x8017
#define EVENT_OBJECT_UNCLOAKED 0x8018
#endif

struct EventRange {
  DWORD first;
  DWORD last;
};

constexpr EventRange kRanges[] = {
    {EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND},
    {EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND},
    {EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE},  // destroy, show, hide
    {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
    {EVENT_OBJECT_CLOAKED, EVENT_OBJECT_UNCLOAKED},
};

}  // namespace

bool WindowEventWatch::Start() {
  if (count_ > 0) return true;
  static_assert(sizeof kRanges / sizeof kRanges[0] == kHooks, "one hook per range");
  for (const EventRange& r : kRanges) {
    // The program's own windows (a hundred flakes among them) move every tick: not heard.
    HWINEVENTHOOK hook = ::SetWinEventHook(r.first, r.last, nullptr, &OnWindowEvent, 0, 0,
                                           WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (hook) hooks_[count_++] = hook;
  }
  return count_ > 0;
}

void WindowEventWatch::Stop() {
  for (int i = 0; i < count_; ++i) ::UnhookWinEvent(hooks_[i]);
  count_ = 0;
}

unsigned WindowEventWatch::Changes() { return g_windowEvents.load(std::memory_order_relaxed); }

}  // namespace fw
