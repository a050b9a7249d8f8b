// Blocks that a randomised allocator test is holding: each is filled with its own byte when it is handed
// out and checked untouched (size word and contents) when it is given back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

// The size word in front of an allocated block.
inline unsigned SizeWordOf(const void* pointer) {
  std::uint32_t word;
  std::memcpy(&word, static_cast<const std::uint8_t*>(pointer) - 4, sizeof word);
  return word;
}

class LiveBlocks {
 public:
  struct Block {
    std::uint8_t* pointer;
    unsigned size;  // the whole block, size word included
    std::uint8_t fill;
  };

  // Fills the block's bytes after its size word with `fill` and keeps it.
  void Add(void* pointer, unsigned size, std::uint8_t fill) {
    std::memset(pointer, fill, size - 4);
    m_blocks.push_back({static_cast<std::uint8_t*>(pointer), size, fill});
  }

  // Takes out the block chosen by `pick`; fails when anything wrote into it while it was held.
  ::testing::AssertionResult Take(unsigned pick, Block& taken) {
    const std::size_t index = pick % m_blocks.size();
    taken = m_blocks[index];
    m_blocks[index] = m_blocks.back();
    m_blocks.pop_back();
    if (SizeWordOf(taken.pointer) != taken.size)
      return ::testing::AssertionFailure()
             << "size word " << SizeWordOf(taken.pointer) << ", handed out as " << taken.size;
    for (unsigned i = 0; i < taken.size - 4; ++i)
      if (taken.pointer[i] != taken.fill) return ::testing::AssertionFailure() << "byte " << i << " overwritten";
    return ::testing::AssertionSuccess();
  }

  bool empty() const { return m_blocks.empty(); }
  const std::vector<Block>& Blocks() const { return m_blocks; }

 private:
  std::vector<Block> m_blocks;
};

}  // namespace testsupport
