// The single-instance rule: the mutex that marks a running instance, and the search for its
// main window by the activation message.
#pragma once
#include <string>

#include "framework/handles.h"

namespace app {

// How long a start that found the mutex waits for the running instance's main window, which
// exists only some time after its mutex, and how often it looks.
constexpr DWORD kInstanceWaitMs = 5000;
constexpr DWORD kInstancePollMs = 50;

// SendMessageTimeoutA flags and time-out of every message to a possibly running instance.
constexpr UINT kInstanceMessageFlags = SMTO_BLOCK | SMTO_ABORTIFHUNG;
constexpr UINT kInstanceTimeoutMs = 10000;

class InstanceMutex {
 public:
  // Creates the named mutex, not owned. `OtherInstance` is true when it existed already or
  // cannot be opened (another user's instance).
  explicit InstanceMutex(const char* name);
  bool OtherInstance() const { return otherInstance_; }
  void Close() { mutex_.Reset(); }

 private:
  fw::Handle mutex_;
  bool otherInstance_ = false;
};

// Sends the activation message to every top-level window; the first whose answer equals the
// message's number is the running instance's main window (it comes to the front while it
// answers). Hung or slow windows are skipped after the time-out. nullptr when none answers.
HWND FindRunningInstance(UINT activationMessage);

// FindRunningInstance until a window answers or `waitMs` passed; nullptr when none answered.
HWND AwaitRunningInstance(UINT activationMessage, DWORD waitMs);

// Sends with the instance flags and time-out; false when the call failed or timed out.
bool SendToInstance(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer);

// WM_COPYDATA with the transfer id and the whole command line, zero-terminated.
bool SendCommandLine(HWND window, const std::string& commandLine);

}  // namespace app
