// The process-wide application module: the program's instance handle and the message loop of
// each UI thread.
#pragma once
#include <mutex>
#include <vector>

#include "framework/win32.h"

namespace fw {

class MessageLoop;

class AppModule {
 public:
  bool Init(HINSTANCE instance);
  void Term();
  HINSTANCE Instance() const { return instance_ ? instance_ : ::GetModuleHandleA(nullptr); }

  bool AddMessageLoop(MessageLoop* loop);  // for the calling thread
  void RemoveMessageLoop();                // the calling thread's
  MessageLoop* GetMessageLoop() const;     // the calling thread's, or nullptr

 private:
  struct LoopOfThread {
    DWORD thread;
    MessageLoop* loop;
  };
  HINSTANCE instance_ = nullptr;
  mutable std::mutex lock_;
  std::vector<LoopOfThread> loops_;
};

AppModule& Module();

}  // namespace fw
