// The dialog-application message loop with message filters and idle handlers.
#pragma once
#include <vector>

#include "framework/win32.h"

namespace fw {

class MessageFilter {
 public:
  // Sees every message of the thread before translation and dispatch; true consumes it.
  virtual bool PreTranslateMessage(MSG& msg) = 0;

 protected:
  ~MessageFilter() = default;
};

class IdleHandler {
 public:
  virtual void OnIdle() = 0;

 protected:
  ~IdleHandler() = default;
};

class MessageLoop {
 public:
  void AddFilter(MessageFilter* filter);
  void RemoveFilter(MessageFilter* filter);
  void AddIdleHandler(IdleHandler* handler);
  void RemoveIdleHandler(IdleHandler* handler);

  // Runs until WM_QUIT and returns its exit code.
  int Run();
  // Filters, dialog keys, translation and dispatch for one retrieved message.
  void Process(MSG& msg);

 private:
  bool Filter(MSG& msg);
  void RunIdleHandlers();
  static bool IsIdleMessage(const MSG& msg);

  std::vector<MessageFilter*> filters_;
  std::vector<IdleHandler*> idle_;
};

// Offers a message to the filters of the calling thread's loop (if any), then to the
// dialog keyboard handling of its top-level dialog, then translates and dispatches it.
void ProcessMessage(MSG& msg);

}  // namespace fw
