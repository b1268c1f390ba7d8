// Runs another program for a cross-process test and ends it if the test does not: every wait
// is bounded and pumps this thread's messages, since the child may send to our windows.
#pragma once
#include <string>
#include <vector>

#include "framework/handles.h"
#include "support/pump.h"

namespace testsupport {

// GLIMMERFALL_EXE (the program under test, a Z:\ path).
std::string ProgramUnderTest();

// Pumps until the process that owns `window` (one this test did not start) has ended; false
// after `timeoutMs` or when the process cannot be opened.
bool WaitForProcessOfWindow(HWND window, DWORD timeoutMs);

class ChildProcess {
 public:
  // Starts `program` with `arguments` after the quoted program path and one blank.
  ChildProcess(const std::string& program, const std::string& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return static_cast<bool>(process_); }
  DWORD Id() const { return id_; }
  // True once the process has ended; does not wait.
  bool Ended() const { return ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }
  // Pumps until the process ends; false after `timeoutMs`.
  bool WaitForExit(DWORD timeoutMs = 15000);
  // Valid after WaitForExit returned true.
  int ExitCode() const;
  // Top-level windows of the process (hidden ones too).
  std::vector<HWND> Windows() const;
  // Pumps until a top-level window of the process satisfies `test`; nullptr after the time-out.
  template <class Test>
  HWND WaitForWindow(Test test, DWORD timeoutMs = 15000);
  // Posts WM_CLOSE to every top-level window of the process.
  void CloseWindows() const;

 private:
  fw::Handle process_;
  DWORD id_ = 0;
};

template <class Test>
HWND ChildProcess::WaitForWindow(Test test, DWORD timeoutMs) {
  HWND found = nullptr;
  PumpUntil(
      [&] {
        for (HWND w : Windows())
          if (test(w)) {
            found = w;
            return true;
          }
        return ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0;
      },
      timeoutMs);
  return found;
}

}  // namespace testsupport
