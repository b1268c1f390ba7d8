// Helpers for driving windows in tests: run the queue for a while, or until a condition holds.
#pragma once
#include <functional>

#include "framework/win32.h"

namespace testsupport {

// Dispatches the thread's messages for `ms` milliseconds.
void Pump(DWORD ms);
// Dispatches messages until `done` is true or `timeoutMs` passed; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// The limit of a wait for something that comes soon (a timer, a tick, an input message): it
// only ends a hang, so a loaded machine never reaches it; tests assert the condition, never
// how long it took.
constexpr DWORD kHangLimitMs = 30000;

}  // namespace testsupport
