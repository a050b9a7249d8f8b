#include "platform/ee/EE_Memory.h"

#include "platform/ee/EE_Process.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

namespace platform::ee {
namespace {

alignas(64) std::uint8_t g_scratchpad[kScratchpadSize];

// Next address tried for a low mapping; mappings are handed out upwards and never returned.
std::uintptr_t g_nextLowAddress = 0x20000000u;
constexpr std::uintptr_t kLowLimit = 0xF0000000u;
constexpr std::size_t kPage = 4096;

}  // namespace

std::uint8_t* Scratchpad() {
  return g_scratchpad;
}

void* AllocateLow(std::size_t size) {
  size = (size + kPage - 1) & ~(kPage - 1);
  if (size == 0) size = kPage;
  while (g_nextLowAddress + size <= kLowLimit) {
    void* want = reinterpret_cast<void*>(g_nextLowAddress);
    void* got = mmap(want, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
    if (got == want) {
      g_nextLowAddress += size;
      return got;
    }
    if (got != MAP_FAILED) munmap(got, size);  // an old kernel ignored the no-replace flag
    // Something lives there already: step past it.
    g_nextLowAddress += 0x01000000u;
  }
  void* got =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_32BIT, -1, 0);
  if (got == MAP_FAILED) Fail("ee: cannot map %zu bytes below 4 GiB (%s)", size, std::strerror(errno));
  return got;
}

std::uint32_t BusAddress(const void* pointer) {
  auto value = reinterpret_cast<std::uintptr_t>(pointer);
  if (value > 0xFFFFFFFFu) Fail("ee: pointer %p does not fit in a 32-bit bus address", pointer);
  return static_cast<std::uint32_t>(value);
}

void* FromBus(std::uint32_t address) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

}  // namespace platform::ee
