// Every allocation through operator new in a program that links this file is counted per
// thread, so that a benchmark or a test can show that a loop allocates nothing; a test that
// looks at the threads that tick is not disturbed by what other threads allocate meanwhile.
// Linked into the benchmarks and the Wine tests, never into the sanitized native tests.
#pragma once
#include <cstdint>

namespace testsupport {

// The calling thread's key: its thread id (GetCurrentThreadId under Windows).
std::uint64_t CurrentThreadKey();
// Allocations made so far on the thread with `key`; 0 for a thread that made none.
long AllocationsOn(std::uint64_t key);
inline long AllocationsOnThisThread() { return AllocationsOn(CurrentThreadKey()); }

}  // namespace testsupport
