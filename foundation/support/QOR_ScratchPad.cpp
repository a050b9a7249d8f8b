/*
 * Lets a caller lend out the whole scratchpad by copying its variables and pool to main memory and
 * back. There is one save buffer, so saves do not nest: a second save overwrites the first. While
 * no pool allocator exists, only the variables are copied.
 */
#include "foundation/support/QOR_ScratchPad.h"

#include "foundation/support/QOR_MemoryAllocator.h"
#include "platform/ee/EE_Memory.h"

#include <cstring>

static_assert(qorScratchPad::kSize == platform::ee::kScratchpadSize, "one scratchpad size");

qorMemoryAllocator* qorScratchPad::s_alloc = nullptr;

alignas(16) std::uint8_t g_qorScratchPadSaveBuffer[qorScratchPad::kSize];

void qorScratchPad::SaveToMainMemory() {
  std::uint8_t* scratchpad = platform::ee::Scratchpad();
  std::memcpy(g_qorScratchPadSaveBuffer, scratchpad, kVariableBytes);
  if (s_alloc != nullptr) {
    std::memcpy(g_qorScratchPadSaveBuffer + kVariableBytes, s_alloc, s_alloc->GetExtent());
  }
}

void qorScratchPad::RestoreFromMainMemory() {
  std::uint8_t* scratchpad = platform::ee::Scratchpad();
  if (s_alloc != nullptr) {
    // The length comes from the saved record: the pool as it was, not as it is now.
    const auto* saved = reinterpret_cast<const qorMemoryAllocator*>(g_qorScratchPadSaveBuffer + kVariableBytes);
    unsigned length = saved->GetExtent();
    // Caps the copy at 16,384 - 3,840 = 12,544 bytes, all that the save buffer holds behind the
    // variables.
    if (length > kPoolBytes) length = kPoolBytes;
    std::memcpy(s_alloc, g_qorScratchPadSaveBuffer + kVariableBytes, length);
  }
  std::memcpy(scratchpad, g_qorScratchPadSaveBuffer, kVariableBytes);
}
