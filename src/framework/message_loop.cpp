/*
 * Runs a thread's messages through filters, dialog keyboard handling and finally normal dispatch,
 * with idle work when the queue runs empty. AppModule maps thread ids to loops under a lock, so
 * ProcessMessage can find the calling thread's loop from code that pumps messages itself. Loops,
 * filters and handlers are held as plain pointers: whoever adds one must remove it before it is
 * destroyed.
 */
#include "framework/message_loop.h"

#include <algorithm>
#include <cstring>

#include "framework/module.h"

namespace fw {

namespace {

bool IsDialogWindow(HWND hwnd) {
  // Room for 7 characters and the terminator. "#32770" has 6, and a longer class name is cut to 7,
  // so the length test rejects it.
  char name[8] = {};
  // A byte compare: lstrcmpA compares by locale, converting both strings, on every message.
  return ::GetClassNameA(hwnd, name, sizeof name) == 6 && std::strcmp(name, "#32770") == 0;
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

AppModule& Module() {
  static AppModule module;
  return module;
}

bool AppModule::Init(HINSTANCE instance) {
  instance_ = instance;
  return true;
}

void AppModule::Term() {
  std::lock_guard<std::mutex> guard(lock_);
  loops_.clear();
}

bool AppModule::AddMessageLoop(MessageLoop* loop) {
  std::lock_guard<std::mutex> guard(lock_);
  DWORD thread = ::GetCurrentThreadId();
  // One loop per thread: a second one is refused and the first stays registered.
  for (auto& entry : loops_)
    if (entry.thread == thread) return false;
  loops_.push_back({thread, loop});
  return true;
}

// Works on the calling thread's entry only, so it must run on the thread that added the loop.
void AppModule::RemoveMessageLoop() {
  std::lock_guard<std::mutex> guard(lock_);
  DWORD thread = ::GetCurrentThreadId();
  loops_.erase(std::remove_if(loops_.begin(), loops_.end(),
                              [thread](const LoopOfThread& e) { return e.thread == thread; }),
               loops_.end());
}

MessageLoop* AppModule::GetMessageLoop() const {
  std::lock_guard<std::mutex> guard(lock_);
  DWORD thread = ::GetCurrentThreadId();
  for (auto& entry : loops_)
    if (entry.thread == thread) return entry.loop;
  return nullptr;
}

void MessageLoop::AddFilter(MessageFilter* filter) {
  // A filter added twice is kept once, at its first position, so one removal is enough.
  if (std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) filters_.push_back(filter);
}
void MessageLoop::RemoveFilter(MessageFilter* filter) { RemoveFrom(filters_, filter); }
void MessageLoop::AddIdleHandler(IdleHandler* handler) {
  if (std::find(idle_.begin(), idle_.end(), handler) == idle_.end()) idle_.push_back(handler);
}
void MessageLoop::RemoveIdleHandler(IdleHandler* handler) { RemoveFrom(idle_, handler); }

bool MessageLoop::Filter(MSG& msg) {
  // A filter may remove itself or others while it runs.
  std::vector<MessageFilter*> filters = filters_;
  // The filter added last is asked first, and the first to return true ends the search.
  for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
    // A filter removed by an earlier one in this pass may already be destroyed, so the pointer is
    // looked up in the live list before it is called.
    if (std::find(filters_.begin(), filters_.end(), *it) == filters_.end()) continue;
    if ((*it)->PreTranslateMessage(msg)) return true;
  }
  return false;
}

void MessageLoop::RunIdleHandlers() {
  std::vector<IdleHandler*> handlers = idle_;
  for (IdleHandler* h : handlers)
    if (std::find(idle_.begin(), idle_.end(), h) != idle_.end()) h->OnIdle();
}

bool MessageLoop::IsIdleMessage(const MSG& msg) {
  // Mouse moves, paints and the caret's system timer come too often to restart idle work.
  switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_PAINT:
    case 0x0118:  // WM_SYSTIMER
      return false;
    default:
      return true;
  }
}

void MessageLoop::Process(MSG& msg) {
  if (Filter(msg)) return;
  // The message may be for a control or a nested page; the keyboard handling is given the
  // top-level dialog above it.
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  // IsDialogMessage translates and dispatches what it handles, so going on would deliver the
  // message twice.
  if (root && IsDialogWindow(root) && ::IsDialogMessageA(root, &msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageA(&msg);
}

int MessageLoop::Run() {
  bool doIdle = true;
  MSG msg{};
  for (;;) {
    // Peeking without removing leaves the message for GetMessage. Idle handlers run once when the
    // queue is empty, then GetMessage blocks until something arrives.
    while (doIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      RunIdleHandlers();
      doIdle = false;
    }
    BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
    if (got == -1) continue;
    if (got == 0) break;
    Process(msg);
    if (IsIdleMessage(msg)) doIdle = true;
  }
  // GetMessage returned 0 for WM_QUIT, whose wParam is the code given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

void ProcessMessage(MSG& msg) {
  if (MessageLoop* loop = Module().GetMessageLoop()) {
    loop->Process(msg);
    return;
  }
  // A thread without a registered loop has no filters, but its dialogs still get their keyboard
  // handling.
  HWND root = msg.hwnd ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && IsDialogWindow(root) && ::IsDialogMessageA(root, &msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageA(&msg);
}

}  // namespace fw
