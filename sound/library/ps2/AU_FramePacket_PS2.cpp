/*
 * Builds a packet by appending to a fixed block through one moving cursor. The enqueue methods
 * obtain their bytes from Reserve, which advances the cursor, and then copy the values in with
 * memcpy.
 */
#include "sound/library/ps2/AU_FramePacket_PS2.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"

#include <cstring>

// The initialisers depend on the member order in the class: block, start, cursor.
auFramePacket_PS2::auFramePacket_PS2()
    : m_start(
          static_cast<std::uint8_t*>(m_block.Allocate(auDriverFormat::kBufferSize, auDriverFormat::kBufferAlignment))),
      m_cursor(m_start) {}

std::uint8_t* auFramePacket_PS2::Reserve(int bytes) {
  // Compared with the room left, so a record that exactly fills the block is accepted.
  if (bytes > auDriverFormat::kBufferSize - Length()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Sound frame packet: a record of %d bytes at offset %d passes the %d-byte packet\n", bytes, Length(),
        auDriverFormat::kBufferSize));
    qorFatalErrorMinimal();
  }
  std::uint8_t* at = m_cursor;
  m_cursor += bytes;
  return at;
}

void auFramePacket_PS2::EnqueueWord(std::uint32_t word) {
  std::memcpy(Reserve(4), &word, 4);
}

void auFramePacket_PS2::EnqueueFloat(float value) {
  std::memcpy(Reserve(4), &value, 4);
}

void auFramePacket_PS2::EnqueueString(const qorString& text) {
  const std::size_t length = text.size() < static_cast<std::size_t>(auDriverFormat::kRecordStringMaximum)
                                 ? text.size()
                                 : auDriverFormat::kRecordStringMaximum;
  // Rounds the length byte plus text up to whole words: 5 characters take 8 bytes, and the maximum
  // of 250 takes 252.
  const int padded = static_cast<int>((1 + length + 3) / 4 * 4);
  std::uint8_t* at = Reserve(padded);
  at[0] = static_cast<std::uint8_t>(length);
  std::memcpy(at + 1, text.data(), length);
}

void auFramePacket_PS2::EnqueueVoiceUpdate(int tag, int handle, unsigned short left, unsigned short right, float pitch,
                                           int priorityKey, float mix1, float mix2) {
  // Reserved in one piece; the two shorts share a word, giving 4 + 4 + 2 + 2 + 4 * 4 = 28 bytes.
  std::uint8_t* at = Reserve(auDriverFormat::kVoiceUpdateRecordSize);
  std::memcpy(at + 0, &tag, 4);
  std::memcpy(at + 4, &handle, 4);
  std::memcpy(at + 8, &left, 2);
  std::memcpy(at + 10, &right, 2);
  std::memcpy(at + 12, &pitch, 4);
  std::memcpy(at + 16, &priorityKey, 4);
  std::memcpy(at + 20, &mix1, 4);
  std::memcpy(at + 24, &mix2, 4);
}
