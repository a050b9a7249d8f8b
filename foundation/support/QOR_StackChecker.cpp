#include "foundation/support/QOR_StackChecker.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace qorStackCheckerImpl {

// The stack is the top 128 KB of the thread's stack region; the fill stops this far below the caller's
// frame so that the filling itself, and anything it calls, stays clear of it.
constexpr std::size_t kStackSize = 131072;
constexpr std::size_t kFillGap = 10240;
constexpr std::uint8_t kFillByte = 0xCC;

// Writes below the live frames: not instrumented, since no object lives there.
__attribute__((no_sanitize_address, noinline)) void Fill(std::uintptr_t low, std::uintptr_t high) {
  for (auto* p = reinterpret_cast<volatile std::uint8_t*>(low); p < reinterpret_cast<volatile std::uint8_t*>(high);
       ++p) {
    *p = kFillByte;
  }
}

}  // namespace qorStackCheckerImpl

__attribute__((noinline)) void qorStackChecker_Startup() {
  using namespace qorStackCheckerImpl;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* base = nullptr;
  std::size_t size = 0;
  const int got = pthread_attr_getstack(&attributes, &base, &size);
  pthread_attr_destroy(&attributes);
  if (got != 0) return;

  const auto bottom = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t top = bottom + size;
  const std::uintptr_t low = size > kStackSize ? top - kStackSize : bottom;
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (here < low + kFillGap || here > top) return;
  Fill(low, here - kFillGap);
}

void qorStackChecker_Shutdown() {}
