/*
 * Runs a body on its own thread and lets it be ended cooperatively through events. Start creates
 * the events before the thread, the body polls or sleeps on them, and Stop sets the stop event and
 * waits. The two free functions do the waiting in slices, serving the caller's messages between
 * them.
 */
#include "framework/worker_thread.h"

#include <process.h>

#include "framework/message_loop.h"

namespace fw {

WorkerThread::~WorkerThread() { Stop(); }

bool WorkerThread::Start(Body body) {
  if (Running()) return false;
  thread_.Reset();
  // Manual-reset, so once set it stays set and every later wait by the worker sees it.
  stop_.Reset(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
  // Auto-reset: one wake ends one wait and is then used up.
  wake_.Reset(::CreateEventA(nullptr, FALSE, FALSE, nullptr));
  if (!stop_ || !wake_) return false;
  // Stored before the thread exists, because Entry reads it at once.
  body_ = std::move(body);
  unsigned id = 0;
  thread_.Reset(reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &WorkerThread::Entry, this, 0, &id)));
  id_ = id;
  return static_cast<bool>(thread_);
}

unsigned __stdcall WorkerThread::Entry(void* self) {
  auto* worker = static_cast<WorkerThread*>(self);
  worker->body_(*worker);
  return 0;
}

bool WorkerThread::Running() const {
  // A zero timeout only asks: WAIT_TIMEOUT means the thread has not ended.
  return thread_ && ::WaitForSingleObject(thread_.Get(), 0) == WAIT_TIMEOUT;
}

void WorkerThread::RequestStop() {
  if (stop_) ::SetEvent(stop_.Get());
}

bool WorkerThread::StopRequested() const { return WaitForStop(0); }

bool WorkerThread::WaitForStop(DWORD ms) const {
  // Without a stop event the answer is "stop", so a loop built on it ends.
  if (!stop_) return true;
  return ::WaitForSingleObject(stop_.Get(), ms) == WAIT_OBJECT_0;
}

bool WorkerThread::WaitForStopOrWake(DWORD ms) const {
  if (!stop_) return true;
  // Stop comes first because the lowest signalled index is reported: with both set, stop wins.
  const HANDLE both[2] = {stop_.Get(), wake_.Get()};
  return ::WaitForMultipleObjects(2, both, FALSE, ms) == WAIT_OBJECT_0;
}

void WorkerThread::Wake() {
  if (wake_) ::SetEvent(wake_.Get());
}

bool WorkerThread::AwaitWhilePumping(DWORD timeoutMs) {
  if (!thread_) return true;
  bool ended = WaitWhilePumping(thread_.Get(), timeoutMs);
  // Dropping the handle makes later awaits and Stop return at once.
  if (ended) thread_.Reset();
  return ended;
}

bool WorkerThread::AwaitAnsweringSent(DWORD timeoutMs) {
  if (!thread_) return true;
  bool ended = WaitAnsweringSent(thread_.Get(), timeoutMs);
  if (ended) thread_.Reset();
  return ended;
}

void WorkerThread::Stop() {
  if (!thread_) return;
  RequestStop();
  // No time limit: the body uses this object, which must not go away before the body returns.
  AwaitWhilePumping(INFINITE);
}

bool WaitWhilePumping(HANDLE object, DWORD timeoutMs) {
  DWORD start = ::GetTickCount();
  bool quit = false;
  int quitCode = 0;
  bool ended = false;
  for (;;) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    DWORD waited = ::GetTickCount() - start;
    // Each round waits only for the rest: 1000 with 300 gone leaves 700.
    DWORD left = timeoutMs == INFINITE ? INFINITE : (waited >= timeoutMs ? 0 : timeoutMs - waited);
    DWORD r = ::MsgWaitForMultipleObjects(1, &object, FALSE, left, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) {
      ended = true;
      break;
    }
    if (r != WAIT_OBJECT_0 + 1) break;  // time-out or failure
    MSG msg;
    // Empties the queue, since the wait above wakes for new input and not for messages already
    // seen and left there.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        // WM_QUIT is held back until the wait is over; posting it here would bring it straight
        // back into this loop.
        continue;
      }
      ProcessMessage(msg);
    }
  }
  if (quit) ::PostQuitMessage(quitCode);
  return ended;
}

bool WaitAnsweringSent(HANDLE object, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    const DWORD waited = ::GetTickCount() - start;
    const DWORD left = timeoutMs == INFINITE ? INFINITE : (waited >= timeoutMs ? 0 : timeoutMs - waited);
    const DWORD r = ::MsgWaitForMultipleObjects(1, &object, FALSE, left, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return true;
    if (r != WAIT_OBJECT_0 + 1) return false;  // time-out or failure
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // answers what was sent
  }
}

}  // namespace fw
