/*
 * Hands out low-memory blocks for DMA lists in power-of-two classes, each behind a header with its
 * class, state mark and free-list link. Allocate takes the head of the class's free list or carves
 * fresh memory; Free pushes the block back on that list, and nothing returns to the platform. The
 * two gxPS2Internal functions choose between this heap and the memory manager: on allocation by
 * whether pools exist, on release by who owns the block.
 */
#include "graphics/device/GX_PS2LowDMAHeap.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "platform/ee/EE_Memory.h"

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GX_LOW_DMA_HEAP_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GX_LOW_DMA_HEAP_ASAN 1
#endif
#endif
#ifdef GX_LOW_DMA_HEAP_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr int kSmallestClassShift = 6;  // 64-byte blocks, header included
constexpr int kClassCount = 32 - kSmallestClassShift;
constexpr std::size_t kChunkBytes = 1u << 20;
constexpr std::uint32_t kLiveMagic = 0x444D4131;  // "DMA1"
constexpr std::uint32_t kFreeMagic = 0x444D4130;  // "DMA0"

void Poison(const void* at, std::size_t bytes) {
#ifdef GX_LOW_DMA_HEAP_ASAN
  ASAN_POISON_MEMORY_REGION(at, bytes);
#else
  (void)at;
  (void)bytes;
#endif
}

void Unpoison(const void* at, std::size_t bytes) {
#ifdef GX_LOW_DMA_HEAP_ASAN
  ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#else
  (void)at;
  (void)bytes;
#endif
}

}  // namespace

// Lies directly before the payload and is never poisoned itself, so Free can still read the mark
// of a block given back twice.
struct gxPS2LowDMAHeap::Header {
  std::uint32_t sizeClass;
  std::uint32_t magic;
  Header* next;
};

// Never destroyed: devices and textures that are themselves statics give their blocks back during exit,
// after a function-local heap would already be gone.
gxPS2LowDMAHeap& gxPS2LowDMAHeap::Instance() {
  static gxPS2LowDMAHeap* const heap = new gxPS2LowDMAHeap;
  return *heap;
}

// Requests of 1 MiB or more get a mapping of their own; smaller ones are cut from the current
// chunk. A remainder too short for the request is abandoned and a new chunk begun. Sizes arrive as
// powers of two from 64 up, so each cut stays a multiple of 64 bytes from the chunk's start.
unsigned char* gxPS2LowDMAHeap::Carve(std::size_t bytes) {
  if (bytes >= kChunkBytes) {
    auto* block = static_cast<unsigned char*>(platform::ee::AllocateLow(bytes));
    m_ranges.push_back({block, block + bytes});
    return block;
  }
  if (m_chunkLeft < bytes) {
    m_chunk = static_cast<unsigned char*>(platform::ee::AllocateLow(kChunkBytes));
    m_chunkLeft = kChunkBytes;
    m_ranges.push_back({m_chunk, m_chunk + kChunkBytes});
  }
  unsigned char* block = m_chunk;
  m_chunk += bytes;
  m_chunkLeft -= bytes;
  return block;
}

void* gxPS2LowDMAHeap::Allocate(std::size_t bytes) {
  if (m_free.empty()) m_free.assign(kClassCount, nullptr);
  const std::size_t total = bytes + sizeof(Header);
  int sizeClass = 0;
  // The class must hold header and request together. With a 16-byte header, 100 bytes need 116,
  // too many for class 0 (64) but not for class 1 (128).
  while ((std::size_t{1} << (sizeClass + kSmallestClassShift)) < total) {
    if (++sizeClass == kClassCount) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gxPS2LowDMAHeap: %zu bytes of DMA memory cannot be met\n", bytes));
      qorFatalErrorMinimal();
    }
  }
  const std::size_t classBytes = std::size_t{1} << (sizeClass + kSmallestClassShift);
  Header* header = m_free[static_cast<std::size_t>(sizeClass)];
  if (header != nullptr) {
    m_free[static_cast<std::size_t>(sizeClass)] = header->next;
  } else {
    header = reinterpret_cast<Header*>(Carve(classBytes));
    // Written only at carving: the class survives reuse because a block always returns to the list
    // of its own class.
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
  }
  header->magic = kLiveMagic;
  header->next = nullptr;
  ++m_live;
  // The slack after the request stays poisoned: a list that runs past its block is caught.
  auto* payload = reinterpret_cast<unsigned char*>(header) + sizeof(Header);
  Poison(payload, classBytes - sizeof(Header));
  Unpoison(payload, bytes);
  return payload;
}

void gxPS2LowDMAHeap::Free(void* block) {
  if (block == nullptr) return;
  Header* header = reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - sizeof(Header));
  // Owns is tested first so that the mark is read only inside this heap's ranges.
  if (!Owns(block) || header->magic != kLiveMagic) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxPS2LowDMAHeap: block %08x given back %s\n", platform::ee::DebugAddress(block),
        Owns(block) && header->magic == kFreeMagic ? "twice" : "was not taken from the DMA heap"));
    qorFatalErrorMinimal();
  }
  header->magic = kFreeMagic;
  const std::size_t classBytes = std::size_t{1} << (header->sizeClass + kSmallestClassShift);
  Poison(block, classBytes - sizeof(Header));
  header->next = m_free[header->sizeClass];
  m_free[header->sizeClass] = header;
  --m_live;
}

bool gxPS2LowDMAHeap::Owns(const void* block) const {
  const auto* at = static_cast<const unsigned char*>(block);
  for (const Range& range : m_ranges) {
    // The start itself is excluded, since a payload lies a header's size beyond it.
    if (at > range.start && at < range.end) return true;
  }
  return false;
}

void* gxPS2Internal_AllocateDMABlock(std::size_t bytes) {
  // Once the heap has started, from its pools (the caller has chosen them) through the memory manager itself:
  // the program's global operator new may still be the C library's, whose blocks no DMA channel reaches.
  if (g_qorMemoryPool != nullptr) return qorInternal_OperatorNew(bytes);
  return gxPS2LowDMAHeap::Instance().Allocate(bytes);
}

void gxPS2Internal_FreeDMABlock(void* block) {
  // Ownership decides, not whether pools exist now: a block taken before the pools started must
  // still come back here.
  if (gxPS2LowDMAHeap::Instance().Owns(block)) {
    gxPS2LowDMAHeap::Instance().Free(block);
  } else {
    qorInternal_OperatorDelete(block);
  }
}
