#include "shared_support/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

// One slot per thread that allocated, claimed on its first allocation; operator new must not
// allocate itself, so the table is fixed. Threads beyond it share the last slot.
struct Slot {
  std::atomic<std::uint64_t> key{0};
  std::atomic<long> count{0};
};
constexpr int kSlots = 256;
Slot slots[kSlots];

Slot* Find(std::uint64_t key, bool claim) {
  const int start = static_cast<int>(key % (kSlots - 1));
  for (int n = 0; n < kSlots - 1; ++n) {
    Slot& s = slots[(start + n) % (kSlots - 1)];
    std::uint64_t seen = s.key.load(std::memory_order_acquire);
    if (seen == key) return &s;
    if (seen != 0) continue;
    if (!claim) return nullptr;
    if (s.key.compare_exchange_strong(seen, key, std::memory_order_acq_rel) || seen == key) return &s;
  }
  return claim ? &slots[kSlots - 1] : nullptr;
}

}  // namespace

namespace testsupport {

std::uint64_t CurrentThreadKey() {
#ifdef _WIN32
  return ::GetCurrentThreadId();
#else
  return static_cast<std::uint64_t>(::syscall(SYS_gettid));
#endif
}

long AllocationsOn(std::uint64_t key) {
  const Slot* s = Find(key, false);
  return s ? s->count.load(std::memory_order_relaxed) : 0;
}

}  // namespace testsupport

// Kept out of line: inlined into callers, GCC pairs malloc and delete and warns.
__attribute__((noinline)) void* operator new(std::size_t size) {
  Find(testsupport::CurrentThreadKey(), true)->count.fetch_add(1, std::memory_order_relaxed);
  void* p = std::malloc(size ? size : 1);
  if (!p) std::abort();
  return p;
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
