/*
 * Alternates between emptying the thread's message queue and testing a condition, resting up to 10
 * ms between rounds unless a message arrives sooner.
 */
#include "support/pump.h"

#include "framework/message_loop.h"

namespace testsupport {

void Pump(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  DWORD start = ::GetTickCount();
  for (;;) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) fw::ProcessMessage(msg);
    if (done()) return true;
    // The unsigned difference stays right when the tick count wraps round to 0.
    if (::GetTickCount() - start >= timeoutMs) return done();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace testsupport
