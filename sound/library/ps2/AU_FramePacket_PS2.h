// The frame packet being built: tagged records of 4-byte words in a 64-byte aligned 16,128-byte block,
// sent to the driver once per frame. Every write reserves its bytes through one check.
#pragma once
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "foundation/support/QOR_String.h"

#include <cstdint>

class auFramePacket_PS2 {
 public:
  auFramePacket_PS2();
  auFramePacket_PS2(const auFramePacket_PS2&) = delete;
  auFramePacket_PS2& operator=(const auFramePacket_PS2&) = delete;

  void EnqueueWord(std::uint32_t word);
  void EnqueueInteger(int value) { EnqueueWord(static_cast<std::uint32_t>(value)); }
  void EnqueueFloat(float value);
  // One length byte (cut to 250), the characters, and unwritten padding to the next multiple of 4.
  void EnqueueString(const qorString& text);
  void EnqueueVoiceUpdate(int tag, int handle, unsigned short left, unsigned short right, float pitch, int priorityKey,
                          float mix1, float mix2);

  const std::uint8_t* Data() const { return m_start; }
  int Length() const { return static_cast<int>(m_cursor - m_start); }
  void Reset() { m_cursor = m_start; }

 private:
  // Room for `bytes` more at the cursor; a record that would pass the block's end is fatal before any
  // byte of it is written.
  std::uint8_t* Reserve(int bytes);

  qorMemoryAlignedBlock m_block;
  std::uint8_t* m_start;
  std::uint8_t* m_cursor;
};
