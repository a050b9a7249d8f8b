// What the graphics-chain fuzz target and its seed maker share: the input is the scratchpad's contents,
// and channel 1 starts at its first quadword. Chains address the scratchpad (SPR bit), so seeds mean the
// same wherever the program's memory lies.
#pragma once
#include <cstdint>

constexpr std::uint32_t kFzChainStart = 0x80000000;      // TADR: scratchpad offset 0
constexpr char kFzKickerProgram[] = "fzGraphicsKicker";  // XGKICKs the GIF packet at ITOP
constexpr std::uint32_t kFzKickerSize = 4;
