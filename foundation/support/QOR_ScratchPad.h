// The processor's 16,384-byte scratchpad: the program's hot variables in its first 3,840 bytes, a small
// fast pool in the rest, and a save buffer in main memory (which also holds the scratchpad's initial
// image) for callers that lend the whole scratchpad to someone else for a while.
#pragma once
#include <cstdint>

class qorMemoryAllocator;

class qorScratchPad {
 public:
  static constexpr unsigned kSize = 16384;
  // The variables: 16 bytes of initialised data, then the zeroed data.
  static constexpr unsigned kVariableBytes = 3840;
  static constexpr unsigned kInitialisedDataBytes = 16;
  static constexpr unsigned kZeroedDataBytes = kVariableBytes - kInitialisedDataBytes;
  // The pool behind the variables.
  static constexpr unsigned kPoolOffset = kVariableBytes;
  static constexpr unsigned kPoolBytes = kSize - kPoolOffset;

  // Copies the variables, then the pool's region (its record and all its blocks), to the save buffer.
  static void SaveToMainMemory();
  // Copies the saved pool region back, then the saved variables.
  static void RestoreFromMainMemory();

  // The scratchpad pool's allocator (null until the memory manager starts).
  static qorMemoryAllocator* s_alloc;
};

// The save buffer; before the first start it holds the scratchpad's initial image.
extern std::uint8_t g_qorScratchPadSaveBuffer[qorScratchPad::kSize];
