/*
 * Starts a program, keeps its process handle and id, and finds its windows by comparing the owner
 * of each top-level window with that id. Waits poll the handle with a zero time-out inside
 * PumpUntil, so this thread goes on handling messages until the process ends or the time is up.
 */
#include "support/child_process.h"

#include <cstdlib>

namespace testsupport {

std::string ProgramUnderTest() {
  const char* path = std::getenv("GLIMMERFALL_EXE");
  return path ? path : "";
}

ChildProcess::ChildProcess(const std::string& program, const std::string& arguments) {
  // CreateProcessA takes a writable command line, hence the local string; the quotes keep a
  // program path with blanks together as one argument.
  std::string commandLine = "\"" + program + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (::CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
    ::CloseHandle(info.hThread);
    process_.Reset(info.hProcess);
    id_ = info.dwProcessId;
  }
}

ChildProcess::~ChildProcess() {
  // The zero wait asks whether the child still runs. TerminateProcess returns before the process
  // is gone, so up to five seconds are given for its end.
  if (process_ && ::WaitForSingleObject(process_.Get(), 0) != WAIT_OBJECT_0) {
    ::TerminateProcess(process_.Get(), 99);
    ::WaitForSingleObject(process_.Get(), 5000);
  }
}

bool ChildProcess::WaitForExit(DWORD timeoutMs) {
  if (!process_) return false;
  return PumpUntil([this] { return ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }, timeoutMs);
}

int ChildProcess::ExitCode() const {
  DWORD code = 0;
  ::GetExitCodeProcess(process_.Get(), &code);
  return static_cast<int>(code);
}

namespace {

struct WindowsOf {
  DWORD process;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM data) {
  auto* search = reinterpret_cast<WindowsOf*>(data);
  DWORD process = 0;
  ::GetWindowThreadProcessId(hwnd, &process);
  if (process == search->process) search->windows.push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<HWND> ChildProcess::Windows() const {
  WindowsOf search{id_, {}};
  // After a failed start id_ is still 0 and the list stays empty.
  if (id_) ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.windows;
}

void ChildProcess::CloseWindows() const {
  for (HWND w : Windows()) ::PostMessageA(w, WM_CLOSE, 0, 0);
}

bool WaitForProcessOfWindow(HWND window, DWORD timeoutMs) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(window, &pid);
  fw::Handle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
  return process &&
         PumpUntil([&] { return ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0; }, timeoutMs);
}

}  // namespace testsupport
