#include "platform/ee/EE_Memory.h"

#include "platform/ee/EE_Process.h"

#include <link.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define EE_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EE_MEMORY_ASAN 1
#endif
#endif
#ifdef EE_MEMORY_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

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

// The blocks AllocateLow handed out, for the bounds checks of the hardware models.
struct LowBlock {
  std::uint64_t start;
  std::uint64_t end;
};
constexpr std::size_t kMaxLowBlocks = 1024;
LowBlock g_lowBlocks[kMaxLowBlocks];
std::size_t g_lowBlockCount = 0;

void* RecordLowBlock(void* block, std::size_t size) {
#ifdef EE_MEMORY_ASAN
  // Engine objects live here and hold the C library's blocks too: the leak checker must look inside.
  __lsan_register_root_region(block, size);
#endif
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  if (g_lowBlockCount > 0 && g_lowBlocks[g_lowBlockCount - 1].end == start)
    g_lowBlocks[g_lowBlockCount - 1].end += size;
  else if (g_lowBlockCount < kMaxLowBlocks)
    g_lowBlocks[g_lowBlockCount++] = {start, start + size};
  return block;
}

// The program image's loaded segments (the executable links without position independence, so they lie
// where its headers say); the gaps between them are not memory.
struct ImageSegments {
  LowBlock segments[16];
  int count;
};

int CollectImageSegment(dl_phdr_info* info, std::size_t, void* data) {
  auto* image = static_cast<ImageSegments*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const auto& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD || image->count == 16) continue;
    const std::uint64_t start = info->dlpi_addr + header.p_vaddr;
    image->segments[image->count++] = {start, start + header.p_memsz};
  }
  return 1;  // the first object is the program itself
}

const ImageSegments& ProgramSegments() {
  static ImageSegments image = [] {
    ImageSegments found{};
    dl_iterate_phdr(CollectImageSegment, &found);
    return found;
  }();
  return image;
}

// Under the address sanitizer, its guard zones between objects are not the program's memory either.
bool Poisoned(std::uint64_t start, std::uint64_t bytes) {
#ifdef EE_MEMORY_ASAN
  return __asan_region_is_poisoned(reinterpret_cast<void*>(start), bytes) != nullptr;
#else
  (void)start;
  (void)bytes;
  return false;
#endif
}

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
      return RecordLowBlock(got, size);
    }
    if (got != MAP_FAILED) munmap(got, size);  // an old kernel ignored the no-replace flag
    // Something lives there already: step past it.
    g_nextLowAddress += 0x01000000u;
  }
  void* got =
      mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_32BIT, -1, 0);
  if (got == MAP_FAILED) Fail("ee: cannot map %zu bytes below 4 GiB (%s)", size, std::strerror(errno));
  return RecordLowBlock(got, size);
}

bool IsBusRange(std::uint32_t address, std::uint64_t bytes) {
  const std::uint64_t start = address;
  const std::uint64_t end = start + bytes;
  const ImageSegments& image = ProgramSegments();
  for (int i = 0; i < image.count; ++i)
    if (start >= image.segments[i].start && end <= image.segments[i].end) return !Poisoned(start, bytes);
  for (std::size_t i = 0; i < g_lowBlockCount; ++i)
    if (start >= g_lowBlocks[i].start && end <= g_lowBlocks[i].end) return !Poisoned(start, bytes);
  return false;
}

std::uint32_t BusAddress(const void* pointer) {
  auto value = reinterpret_cast<std::uintptr_t>(pointer);
  if (value > 0xFFFFFFFFu) Fail("ee: pointer %p does not fit in a 32-bit bus address", pointer);
  return static_cast<std::uint32_t>(value);
}

bool HostBlockAvailable(std::size_t size) {
  constexpr std::size_t kLargestHeapBlock = 32u << 20;  // the C library's largest threshold for mapping a block
  if (size <= kLargestHeapBlock) {
    void* block = std::malloc(size);
    std::free(block);
    return block != nullptr;
  }
  void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return false;
  munmap(mapping, size);
  return true;
}

void KeepForever(const void* block) {
#ifdef EE_MEMORY_ASAN
  if (block != nullptr) __lsan_ignore_object(block);
#else
  (void)block;
#endif
}

std::uint32_t DebugAddress(const void* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void* FromBus(std::uint32_t address) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

}  // namespace platform::ee
