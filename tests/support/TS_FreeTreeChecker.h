// Checks an allocator's free-block tree against every rule it must keep: address order, parent links,
// block alignment and size, no two free blocks touching, exact subtree maxima, the red-black rules, and
// free bytes equal to the sum of the free blocks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class qorMemoryAllocator;

namespace testsupport {

struct FreeBlock {
  std::uintptr_t address;  // of the block's size word
  unsigned size;
};

struct FreeTreeReport {
  bool ok = true;
  std::string problem;            // the first broken rule
  std::vector<FreeBlock> blocks;  // in address order
};

FreeTreeReport CheckFreeTree(const qorMemoryAllocator& allocator);

}  // namespace testsupport
