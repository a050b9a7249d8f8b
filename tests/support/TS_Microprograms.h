// Microprograms, low memory and the channel-1 start shared by the tests of the graphics hardware models.
#pragma once
#include "tests/support/TS_GraphicsPackets.h"

#include <cstdint>
#include <vector>

namespace ts {

// Copies the chain to its base address and starts channel 1 on it as the display list's hand-over does
// (D1_QWC 0, D1_TADR, D1_CHCR 0x145).
void RunChain(const Packets& chain);

// 1 MiB of low memory (mapped once per program) for chains and packets the DMA channel may follow.
std::uint8_t* LowArena();
std::uint32_t LowArenaAddress();

// "tsRecorder": appends one call record per run (data quadword 0's first word, the entry it was given and
// VIF1's ITOP and TOP) and leaves entry + 1 as its resume point. "tsKicker": XGKICKs the GIF packet at
// data quadword ITOP.
constexpr char kRecorderProgram[] = "tsRecorder";
constexpr char kKickerProgram[] = "tsKicker";
struct RecorderCall {
  std::uint32_t value;
  int entry;
  std::uint32_t itop;
  std::uint32_t top;
};
std::vector<RecorderCall>& RecorderLog();

// The image of a program: 4 x sizeQW words.
std::vector<std::uint32_t> ProgramImage(const char* name, std::uint32_t sizeQW);

}  // namespace ts
