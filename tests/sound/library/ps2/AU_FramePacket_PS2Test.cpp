/*
 * Checks the bytes that the frame packet builder writes: padded strings, the fixed voice update
 * and the limit of the block. Records keep the packet's length a multiple of four, so the word
 * after a string starts aligned. A record that does not fit ends the process before any of it is
 * written.
 */
#include "sound/library/ps2/AU_FramePacket_PS2.h"

#include "tests/support/TS_DiscSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct FramePacket : ::testing::Test {
  // The engine heap is started before each test body, so that it exists before a packet is built.
  void SetUp() override { tsStartEngineHeap(); }
};

TEST_F(FramePacket, StringsCarryALengthByteAndPadToFour) {
  struct Case {
    std::size_t length;
    int bytes;
    int lengthByte;
  };
  // Size is the length byte plus the text, rounded up to four: 3 + 1 = 4, but 4 + 1 = 5 becomes 8.
  // Text is cut at 250 characters, so 300 gives the same 252 bytes and length byte 250.
  const Case cases[] = {{0, 4, 0}, {3, 4, 3}, {4, 8, 4}, {250, 252, 250}, {300, 252, 250}};
  for (const Case& c : cases) {
    auFramePacket_PS2 packet;
    packet.EnqueueString(std::string(c.length, 's').c_str());
    EXPECT_EQ(packet.Length(), c.bytes) << c.length;
    EXPECT_EQ(packet.Data()[0], c.lengthByte) << c.length;
    packet.EnqueueInteger(33);
    EXPECT_EQ(packet.Length() % 4, 0);
  }
}

TEST_F(FramePacket, VoiceUpdatesAreTwentyEightBytesInFieldOrder) {
  auFramePacket_PS2 packet;
  packet.EnqueueVoiceUpdate(34, 101, 0x3FFF, 0x4001, 1.5f, 20103, 0.25f, 0.75f);
  // Two 4-byte words, two 2-byte volumes and four more 4-byte fields: 8 + 4 + 16 = 28. The volumes
  // share one word, which puts the pitch at offset 12 and the last float at 24.
  ASSERT_EQ(packet.Length(), 28);
  int tag, handle, key;
  unsigned short left, right;
  float pitch, mix2;
  std::memcpy(&tag, packet.Data(), 4);
  std::memcpy(&handle, packet.Data() + 4, 4);
  std::memcpy(&left, packet.Data() + 8, 2);
  std::memcpy(&right, packet.Data() + 10, 2);
  std::memcpy(&pitch, packet.Data() + 12, 4);
  std::memcpy(&key, packet.Data() + 16, 4);
  std::memcpy(&mix2, packet.Data() + 24, 4);
  EXPECT_EQ(tag, 34);
  EXPECT_EQ(handle, 101);
  EXPECT_EQ(left, 0x3FFF);
  EXPECT_EQ(right, 0x4001);
  EXPECT_EQ(pitch, 1.5f);
  EXPECT_EQ(key, 20103);
  EXPECT_EQ(mix2, 0.75f);
}

TEST_F(FramePacket, ARecordPastTheBlockIsFatalBeforeItIsWritten) {
  // 16128 / 4 = 4032 words fill the block exactly without failing; the next word is the first that
  // does not fit.
  EXPECT_EXIT(
      {
        auFramePacket_PS2 packet;
        for (int i = 0; i < 16128 / 4; ++i) packet.EnqueueWord(7);
        packet.EnqueueWord(8);
      },
      ::testing::ExitedWithCode(1), "Sound frame packet: a record of 4 bytes at offset 16128 passes the 16128-byte");
  // 4030 words leave 8 bytes free. The ten characters and their length byte make 11, padded to 12,
  // so the check counts the padded size and not the text alone.
  EXPECT_EXIT(
      {
        auFramePacket_PS2 packet;
        for (int i = 0; i < 16120 / 4; ++i) packet.EnqueueWord(7);
        packet.EnqueueString("0123456789");
      },
      ::testing::ExitedWithCode(1), "a record of 12 bytes at offset 16120");
}

}  // namespace
