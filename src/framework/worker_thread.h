// A worker thread with a stop signal. The UI thread can await its end while it keeps
// dispatching messages, so that window calls the worker makes (carried out by the UI thread)
// cannot deadlock the wait.
#pragma once
#include <functional>

#include "framework/handles.h"

namespace fw {

class WorkerThread {
 public:
  using Body = std::function<void(WorkerThread&)>;

  WorkerThread() = default;
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  bool Start(Body body);
  bool Running() const;
  void RequestStop();
  bool StopRequested() const;
  // For the worker: sleeps up to `ms`; true when a stop was requested (at once if it was).
  bool WaitForStop(DWORD ms) const;
  // For the worker: sleeps up to `ms` or until Wake; true when a stop was requested.
  bool WaitForStopOrWake(DWORD ms) const;
  // Ends the worker's current WaitForStopOrWake (or its next one, if it is not waiting).
  void Wake();
  // For the UI thread: waits for the thread's end while dispatching messages; true if it ended.
  bool AwaitWhilePumping(DWORD timeoutMs = INFINITE);
  // The same answering only messages sent to the thread's windows: posted ones (paints, input)
  // stay queued, as during any other long call on the UI thread.
  bool AwaitAnsweringSent(DWORD timeoutMs = INFINITE);
  // Stop and await; safe to call when not running.
  void Stop();
  // The thread's id since Start (0 before).
  DWORD Id() const { return id_; }

 private:
  static unsigned __stdcall Entry(void* self);

  Handle thread_;
  Handle stop_;
  Handle wake_;  // auto-reset
  DWORD id_ = 0;
  Body body_;
};

// Waits for `object` while dispatching the calling thread's messages. A WM_QUIT seen while
// waiting is posted again afterwards so that the main loop still ends.
bool WaitWhilePumping(HANDLE object, DWORD timeoutMs);
// Waits for `object` while answering only sent messages.
bool WaitAnsweringSent(HANDLE object, DWORD timeoutMs);

}  // namespace fw
