/*
 * Finds out through a named mutex whether another instance exists, then looks for its window by
 * asking the top-level windows for a matching answer. Both the search and the command line
 * transfer go through SendToInstance, so a hung window cannot block the start for good.
 */
#include "app/single_instance.h"

#include "system/core/program_info.h"

namespace app {

InstanceMutex::InstanceMutex(const char* name) : mutex_(::CreateMutexA(nullptr, FALSE, name)) {
  // Read at once, before another call replaces it: CreateMutexA returns a valid handle even when
  // it reports ERROR_ALREADY_EXISTS.
  DWORD error = ::GetLastError();
  otherInstance_ = error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
}

bool SendToInstance(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutA(window, message, wParam, lParam, kInstanceMessageFlags, kInstanceTimeoutMs, &result))
    return false;
  if (answer) *answer = static_cast<LRESULT>(result);
  return true;
}

namespace {

struct Search {
  UINT message;
  HWND found;
};

BOOL CALLBACK AskWindow(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  LRESULT answer = 0;
  if (SendToInstance(window, search->message, 0, 0, &answer) &&
      answer == static_cast<LRESULT>(search->message)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

HWND FindRunningInstance(UINT activationMessage) {
  Search search{activationMessage, nullptr};
  ::EnumWindows(&AskWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool SendCommandLine(HWND window, const std::string& commandLine) {
  COPYDATASTRUCT data{};
  data.dwData = sys::kCommandLineTransferId;
  // The terminating zero is sent too: "abc" gives 4 bytes.
  data.cbData = static_cast<DWORD>(commandLine.size() + 1);
  data.lpData = const_cast<char*>(commandLine.c_str());
  return SendToInstance(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), nullptr);
}

}  // namespace app

namespace app {

HWND AwaitRunningInstance(UINT activationMessage, DWORD waitMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    if (HWND found = FindRunningInstance(activationMessage)) return found;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms. The test follows a search, so even a wait of 0 looks once.
    if (::GetTickCount() - start >= waitMs) return nullptr;
    ::Sleep(kInstancePollMs);
  }
}

}  // namespace app
