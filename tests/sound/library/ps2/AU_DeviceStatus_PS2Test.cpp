/*
 * Feeds the status parser buffers built by tsSoundStatus and checks what it keeps, drops and
 * refuses. Plain numbers are stored as they come, while the lists of playing handles, pairs and
 * sequencers lose their empty entries. Damaged buffers have to end the process with a message that
 * gives the byte offset, the field and its value.
 */
#include "sound/library/ps2/AU_DeviceStatus_PS2.h"

#include "tests/sound/TS_SoundStatusWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Parse(auDeviceStatus_PS2& status, const std::string& bytes, bool collect = true) {
  status.Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), collect);
}

TEST(DeviceStatus, FieldsArriveWhereTheDriverPutThem) {
  tsSoundStatus written;
  written.times[0] = 1500;
  for (int i = 0; i < 12; ++i) written.counters[static_cast<std::size_t>(i)] = 100u + static_cast<unsigned>(i);
  written.pendingLoads = 2;
  // Slot 1 is empty. The owners table keeps positions, so 120 stays at index 3, while the playing
  // list drops the empty slot and is sorted.
  written.owners = {300, 0xFFFFFFFF, 0x10000, 120};
  written.pairs = {{7, 3}, {0xFFFFFFFF, 9}, {8, 0}};
  written.sequencers = {40, 0xFFFFFFFF, 12};
  written.managed = {{1, 2, 3}};
  written.stealable = {{4, 5, 6}, {7, 8, 9}};
  auDeviceStatus_PS2 status;
  Parse(status, written.Bytes());
  EXPECT_EQ(status.iopBeginFrameMicros, 1500u);
  EXPECT_EQ(status.counters[11], 111u);
  EXPECT_EQ(status.pendingToneLibraryLoads, 2);
  EXPECT_EQ(status.owners[0], 300u);
  EXPECT_EQ(status.owners[3], 120u);
  EXPECT_EQ(status.owners[4], 0xFFFFFFFFu) << "slots past the count keep what they held";
  EXPECT_EQ(status.playing, (std::vector<std::uint32_t>{120, 300, 0x10000})) << "sorted, empty slots dropped";
  EXPECT_EQ(status.pairs, (std::vector<std::pair<int, int>>{{7, 3}, {8, 0}})) << "a pair of handle -1 is dropped";
  EXPECT_EQ(status.GetNextTunePartIndex(7), 3);
  // The lookup goes by handle, and 9 was only the part index of the dropped pair. Not found is -1
  // because 0 is a real index, as in the pair {8, 0}.
  EXPECT_EQ(status.GetNextTunePartIndex(9), -1);
  EXPECT_EQ(status.sequencers, (std::vector<std::uint32_t>{12, 40}));
  EXPECT_TRUE(status.IsSequencerRunning(12));
  EXPECT_TRUE(status.IsPlaying(120));
  EXPECT_FALSE(status.IsPlaying(121));
  ASSERT_EQ(status.stealable.size(), 2u);
  EXPECT_EQ(status.stealable[1].value[2], 9);
  EXPECT_EQ(status.managed[0].value[0], 1);

  // Even when not collecting, the parser has to step over the records, since the end marker comes
  // after them.
  Parse(status, written.Bytes(), false);
  EXPECT_EQ(status.stealable.size(), 2u) << "records read and dropped when not collecting";
}

TEST(DeviceStatus, AnEmptyFrameAndFortyEightOwnersParse) {
  auDeviceStatus_PS2 status;
  Parse(status, tsSoundStatus().Bytes());
  EXPECT_TRUE(status.playing.empty());
  tsSoundStatus full;
  // 48 owners fill the table exactly; one more is fatal, as the next test shows.
  for (std::uint32_t i = 0; i < 48; ++i) full.owners.push_back(100 + i);
  Parse(status, full.Bytes());
  EXPECT_EQ(status.playing.size(), 48u);
  EXPECT_EQ(status.owners[47], 147u);
}

TEST(DeviceStatusDeathTest, DamagedBuffersAreFatal) {
  auDeviceStatus_PS2 status;
  tsSoundStatus marker;
  // One above the right marker. In an empty status it follows 16 words of numbers and five zero
  // counts, 21 words in all, hence offset 84.
  marker.endMarker = 0xCAFEF00E;
  EXPECT_EXIT(Parse(status, marker.Bytes()), ::testing::ExitedWithCode(1),
              "Sound driver status: offset 84, end marker 3405705230: not 0xCAFEF00D");
  tsSoundStatus many;
  many.owners.assign(49, 100);
  EXPECT_EXIT(Parse(status, many.Bytes()), ::testing::ExitedWithCode(1),
              "offset 64, hardware-voice owners 49: more entries than the table holds");
  // A pair count far beyond the words left is caught before any pair is read.
  std::string pairs = tsSoundStatus().Bytes();
  // The pair count follows the owner count at 64, low byte first, so this makes it 127. That would
  // need 254 words, and only 4 are left after it.
  pairs[68] = 0x7F;
  EXPECT_EXIT(Parse(status, pairs), ::testing::ExitedWithCode(1), "stream pairs 127: more entries than words left");
  // The cut falls between two words, so the next counter would start exactly at the end, at offset
  // 40.
  EXPECT_EXIT(Parse(status, tsSoundStatus().Bytes().substr(0, 40)), ::testing::ExitedWithCode(1),
              "offset 40, counter 0: the word passes the end of the buffer");
}

}  // namespace
