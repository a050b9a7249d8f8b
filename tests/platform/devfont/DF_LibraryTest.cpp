/*
 * Checks the debug font by having PutText build a packet, sending it to the emulated GS and
 * reading the pixels back from local memory. The fixture clears a small frame, and its Write, Send
 * and ExpectCell follow that path: build and colour the packet, transfer it, compare a cell with
 * the glyph data. The packet's layout, its size limits and its failure when the room is too small
 * are checked without drawing. The GS memory and the font's place in it are shared state, set
 * afresh before a test.
 */
#include "platform/devfont/DF_Library.h"

#include "platform/devfont/DF_Glyphs.h"
#include "platform/devfont/DF_PacketFormat.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform::devfont;

constexpr int kFrameWidth = 256;
constexpr int kFrameHeight = 32;
// The top byte must stay 0, because At drops the alpha byte before pixels are compared with this
// value.
constexpr std::uint32_t kBackground = 0x00402010;

class DevFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gs::Reset();
    // The font takes the last blocks of local memory, clear of the frame, which starts at block 0.
    SetFontBlock(kGsBlocks - kFontBlocks);
    tsGsDrawingContext(kFrameWidth, kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x) platform::gs::WriteLocalPixel(0, 0, kFrameWidth / 64, x, y, kBackground);
  }

  // The packet for `text` at pixel (x, y), every record's colour word set to `colour` (0xAABBGGRR).
  TextPacket Write(const char* text, int x, int y, std::uint32_t colour) {
    // The size is in quadwords of four words. The filler is not zero, so a word PutText leaves
    // unwritten does not pass for a cleared one.
    packet.assign(TextPacketQuadwords(std::strlen(text)) * 4, 0xDEADBEEF);
    const TextPacket written =
        PutText(packet.data(), static_cast<std::uint32_t>(packet.size() / 4), x * 16, y * 16, 0, text);
    // Counts the records written, not the characters: cells past the coordinate range get no
    // record, so there can be fewer.
    for (std::uint32_t r = 0; r < written.records; ++r) {
      std::memcpy(
          reinterpret_cast<std::uint8_t*>(packet.data()) + kFirstRecordOffset + r * kRecordBytes + kRecordColourOffset,
          &colour, 4);
    }
    return written;
  }
  // Sent as VIF DIRECT would: the data after the header quadword, on path 2.
  void Send(const TextPacket& written) { platform::gs::Transfer(2, packet.data() + 4, written.quadwords); }

  static std::uint32_t At(int x, int y) {
    return platform::gs::ReadLocalPixel(0, 0, kFrameWidth / 64, x, y) & 0xFFFFFF;
  }
  // Every pixel of the 8 x 8 cell at (x, y): the colour where the glyph has ink, the background elsewhere.
  static void ExpectCell(unsigned char code, int x, int y, std::uint32_t colour) {
    for (int row = 0; row < kCellHeight; ++row) {
      for (int column = 0; column < kCellWidth; ++column) {
        // Pixels without ink are checked too, so a glyph drawn with a solid cell behind it fails.
        const std::uint32_t expected = GlyphInk(code, column, row) ? colour & 0xFFFFFF : kBackground;
        ASSERT_EQ(At(x + column, y + row), expected) << "character " << int{code} << " at " << column << "," << row;
      }
    }
  }

  std::vector<std::uint32_t> packet;
};

TEST_F(DevFontTest, PrintedLineShowsEachGlyphInTheRecordColour) {
  // Junk where the font goes: the packet brings its own texture and palette.
  for (int i = 0; i < 64; ++i) platform::gs::WriteLocalPixel(0, FontBlock(), 1, i % 64, i / 64, 0xFFFFFFFF);
  const char* text = "Ag~ 0";
  const TextPacket written = Write(text, 10, 5, 0x8000FF40);
  EXPECT_EQ(written.records, 5u);
  // `quadwords` leaves out the header that TextPacketQuadwords counts, so it is added back here.
  EXPECT_EQ(written.quadwords + kHeaderQuadwords, TextPacketQuadwords(5));
  Send(written);
  for (int i = 0; i < 5; ++i) ExpectCell(static_cast<unsigned char>(text[i]), 10 + 8 * i, 5, 0x00FF40);
  // Nothing outside the line's cells.
  EXPECT_EQ(At(9, 5), kBackground);
  // Five cells of 8 pixels from x = 10 cover 10 to 49, so 50 is the first column past the line;
  // likewise row 13 is the first below 5 to 12.
  EXPECT_EQ(At(50, 5), kBackground);
  EXPECT_EQ(At(10, 13), kBackground);
}

TEST_F(DevFontTest, RecordsAreLaidOutForTheColourWord) {
  const TextPacket written = Write("ab", 0, 0, 0x80FFFFFF);
  ASSERT_EQ(written.records, 2u);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(packet.data());
  for (std::uint32_t r = 0; r < 2; ++r) {
    const std::uint8_t* record = bytes + kFirstRecordOffset + r * kRecordBytes;
    std::uint64_t tag[2];
    // The 16-byte GIF tag is read as two 64-bit halves: the low one holds the loop count, end
    // flag, format and register count, the high one the register list at four bits an entry.
    std::memcpy(tag, record, 16);
    EXPECT_EQ(tag[0] & 0x7FFF, 1u) << "one loop";
    // An end flag on an earlier record would close the packet there and leave the later characters
    // out of it.
    EXPECT_EQ(tag[0] >> 15 & 1, r == 1 ? 1u : 0u) << "end of packet on the last record only";
    EXPECT_EQ(tag[0] >> 58 & 3, 1u) << "REGLIST";
    EXPECT_EQ(tag[0] >> 60, kRecordRegisterCount);
    EXPECT_EQ(tag[1] >> (4 * kRecordColourRegister) & 0xF, platform::gs::RGBAQ);
  }
  // The records end the packet.
  EXPECT_EQ(kFirstRecordOffset + 2 * kRecordBytes, (written.quadwords + kHeaderQuadwords) * kQuadwordBytes);
}

TEST_F(DevFontTest, CodesOutsideTheFontDrawAsBlanks) {
  // The terminator is written out because the array is built from single characters. Tab and
  // newline do not move the pen: they take a cell like the rest, which puts 'y' at 5 * 8 = 40.
  const char text[] = {'x', '\t', '\n', static_cast<char>(0x80), static_cast<char>(0xFF), 'y', 0};
  const TextPacket written = Write(text, 0, 0, 0x80FFFFFF);
  EXPECT_EQ(written.records, 6u);
  Send(written);
  ExpectCell('x', 0, 0, 0xFFFFFF);
  for (int i = 1; i < 5; ++i) ExpectCell(' ', 8 * i, 0, 0xFFFFFF);
  ExpectCell('y', 40, 0, 0xFFFFFF);
}

TEST_F(DevFontTest, CellsPastTheCoordinateRangeGetNoRecord) {
  // 4096 pixels is the edge: the cell at 4080 ends at 4088, the one after it would end at 4096.
  const TextPacket written = Write("abcd", 4080, 0, 0x80FFFFFF);
  // Positions are in sixteenths of a pixel: 4088 * 16 = 65408 fits in 16 bits, but 4096 * 16 =
  // 65536 would wrap to 0.
  EXPECT_EQ(written.records, 1u);
  EXPECT_EQ(written.quadwords, kPrologueQuadwords + kRecordQuadwords);
  Send(written);
  // Nothing wrapped round to the left.
  for (int x = 0; x < 64; ++x) ASSERT_EQ(At(x, 3), kBackground) << x;
}

TEST_F(DevFontTest, EmptyTextWritesNothingAndHugeTextsNeverLookSmall) {
  std::uint32_t word = 0x12345678;
  // With no text, a capacity of 0 is enough, and the word must come back unchanged.
  const TextPacket written = PutText(&word, 0, 0, 0, 0, "");
  EXPECT_EQ(written.quadwords, 0u);
  EXPECT_EQ(written.records, 0u);
  EXPECT_EQ(word, 0x12345678u);
  EXPECT_EQ(TextPacketQuadwords(0), 0u);
  // The size has to saturate: 2^40 characters' worth of records is a multiple of 2^32, so cutting
  // it to 32 bits would leave just the small fixed part.
  EXPECT_EQ(TextPacketQuadwords(std::size_t{1} << 40), UINT32_MAX);
}

TEST_F(DevFontTest, PacketLargerThanItsRoomFails) {
  const std::uint32_t needed = TextPacketQuadwords(3);
  std::vector<std::uint32_t> room((needed - 1) * 4);
  // PutText ends the process on this error, so the call runs in a child process, where the exit
  // code and the message on stderr are checked. The room is one quadword short, the smallest
  // shortage there can be.
  EXPECT_EXIT(PutText(room.data(), needed - 1, 0, 0, 0, "abc"), ::testing::ExitedWithCode(1),
              "devfont: a text of 3 characters needs " + std::to_string(needed) +
                  " quadwords, the packet has room for " + std::to_string(needed - 1));
}

}  // namespace
