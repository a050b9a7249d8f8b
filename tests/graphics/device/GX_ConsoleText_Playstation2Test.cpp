// The console text over the debug-font library: its colours, where its packets go in the list, and a line
// drawn the whole way to the GS model's frame buffer.
#include "graphics/device/GX_ConsoleText_Playstation2.h"

#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "platform/devfont/DF_Glyphs.h"
#include "platform/devfont/DF_Library.h"
#include "platform/devfont/DF_PacketFormat.h"
#include "tests/support/TS_CubeScreenshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace consoleTextPS2 {

using namespace platform::devfont;

// A list of our own: no device, the default 640 x 448 display.
class ConsoleTextPS2List : public ::testing::Test {
 protected:
  void SetUp() override {
    list.assign(64 * 1024, 0);
    write = list.data();
    g_ps2GSRegisterArray[kXyoffset1] = 0;
  }
  void TearDown() override { g_ps2GSRegisterArray[kXyoffset1] = 0; }
  static constexpr int kXyoffset1 = 0x18;
  // Quadword q of the list as four words.
  std::vector<std::uint32_t> Quadword(std::size_t q) const { return {&list[q * 4], &list[q * 4] + 4}; }
  std::uint64_t RecordRegister(std::uint32_t record, int reg) const {
    std::uint64_t value;
    std::memcpy(
        &value,
        reinterpret_cast<const std::uint8_t*>(list.data()) + kFirstRecordOffset + record * kRecordBytes + 16 + reg * 8,
        8);
    return value;
  }

  std::vector<std::uint32_t> list;
  unsigned int* write = nullptr;
};

TEST_F(ConsoleTextPS2List, ColourKeepsItsFormAndGivesTheGsWord) {
  gxxConsoleText_Playstation2 console(&write);
  EXPECT_EQ(console.GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(console.GetGSColor(), 0x80FFFFFFu);
  struct Case {
    unsigned int colour, gs;
  };
  for (const Case& c : {Case{0x11223344u, 0x80443322u}, Case{0x00FF0000u, 0x800000FFu}, Case{0xFF0000FFu, 0x80FF0000u},
                        Case{0x7F00FF00u, 0x8000FF00u}}) {
    console.SetColor(c.colour);
    EXPECT_EQ(console.GetColor(), c.colour);
    EXPECT_EQ(console.GetGSColor(), c.gs) << std::hex << c.colour;
  }
  EXPECT_EQ(console.GetFontInfo().width, 8);
  EXPECT_EQ(console.GetFontInfo().height, 8);
}

TEST_F(ConsoleTextPS2List, LineBecomesOneDmaPacketWithItsColourInEveryRecord) {
  gxxConsoleText_Playstation2 console(&write);
  console.SetColor(0xFF102030);
  console.Print(1, 1, "x%d", 42);
  const std::uint32_t count = kPrologueQuadwords + 3 * kRecordQuadwords;
  // CNT with the packet's length, then FLUSHA and DIRECT of the same length; the pointer past the packet.
  EXPECT_EQ(Quadword(0), (std::vector<std::uint32_t>{0x10000000u | count, 0, 0x13000000u, 0x50000000u | count}));
  EXPECT_EQ(write, list.data() + (count + 1) * 4);
  for (std::uint32_t r = 0; r < 3; ++r) EXPECT_EQ(RecordRegister(r, kRecordColourRegister) & 0xFFFFFFFF, 0x80302010u);
  // Cell (1, 1) is pixel (8, 8) from the display's origin: 2048 - 320 + 8 across, 2048 - 224 + 8 down.
  const std::uint64_t corner = RecordRegister(0, kRecordColourRegister + 2);
  EXPECT_EQ(corner & 0xFFFF, (1728u + 8u) * 16u);
  EXPECT_EQ(corner >> 16 & 0xFFFF, (1824u + 8u) * 16u);
  EXPECT_EQ(RecordRegister(1, kRecordColourRegister + 2) & 0xFFFF, (1728u + 16u) * 16u);
}

TEST_F(ConsoleTextPS2List, TextStartsFromTheDrawingWindowTheDeviceSet) {
  gxxConsoleText_Playstation2 console(&write);
  // The device's window origin is 9/16 pixel before the display's: text follows it to land on whole pixels.
  g_ps2GSRegisterArray[kXyoffset1] = 27647ull | 29183ull << 32;
  console.PrintAtPixel(3, 5, "x");
  const std::uint64_t corner = RecordRegister(0, kRecordColourRegister + 2);
  EXPECT_EQ(corner & 0xFFFF, 27647u + 3u * 16u);
  EXPECT_EQ(corner >> 16 & 0xFFFF, 29183u + 5u * 16u);
}

TEST_F(ConsoleTextPS2List, TextIsCutAndEmptyTextWritesNothing) {
  gxxConsoleText_Playstation2 console(&write);
  console.PrintAtPixel(0, 0, "%s", "");
  EXPECT_EQ(write, list.data());
  const std::string longText(400, 'a');
  console.PrintAtPixel(0, 0, "%s", longText.c_str());
  const std::uint32_t count = list[0] & 0xFFFF;
  EXPECT_EQ(count, kPrologueQuadwords + (gxxConsoleText_Playstation2::kPrintBufferSize - 1) * kRecordQuadwords);
  EXPECT_EQ(write, list.data() + (count + 1) * 4);
}

// The device's own console when the large font is switched off, drawing into the frame.
class ConsoleTextPS2Screenshot : public CubeScreenshot {
 protected:
  void SetUp() override {
    g_useLargeConsoleFont = false;
    CubeScreenshot::SetUp();
  }
  void TearDown() override {
    CubeScreenshot::TearDown();
    g_useLargeConsoleFont = true;
  }
  // Every pixel of the 8 x 8 cell at (x, y): the colour where the glyph has ink, the background elsewhere.
  static void ExpectCell(unsigned char code, int x, int y, std::uint32_t colour) {
    for (int row = 0; row < kCellHeight; ++row) {
      for (int column = 0; column < kCellWidth; ++column) {
        const std::uint32_t expected = GlyphInk(code, column, row) ? colour : (kBackground & 0xFFFFFF);
        ASSERT_EQ(At({x + column, y + row}), expected) << "character " << int{code} << " at " << column << "," << row;
      }
    }
  }
};

TEST_F(ConsoleTextPS2Screenshot, PrintedLineLandsPixelForPixel) {
  auto* console = dynamic_cast<gxxConsoleText_Playstation2*>(g_consoleText);
  ASSERT_NE(console, nullptr);
  // The font has GS memory of its own, outside the region textures stream through.
  const std::uint32_t font = FontBlock() * 256;
  EXPECT_TRUE(font >= static_cast<std::uint32_t>(g_gxPS2_defaultTextureRegionEnd) ||
              font + kFontBlocks * 256 <= static_cast<std::uint32_t>(g_gxPS2_defaultTextureRegionStart));
  device->BeginFrame();
  s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
  console->SetColor(0xFF20C040);
  console->Print(12, 10, "Ag\t~%d", 7);
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  // 0xFF20C040 is red 0x20, green 0xC0, blue 0x40: 0x40C020 as the frame stores it.
  const std::uint32_t colour = 0x40C020;
  const char shown[] = "Ag ~7";
  for (int i = 0; i < 5; ++i) ExpectCell(static_cast<unsigned char>(shown[i]), 96 + 8 * i, 80, colour);
  EXPECT_EQ(At({95, 80}), kBackground & 0xFFFFFF);
  EXPECT_EQ(At({136, 80}), kBackground & 0xFFFFFF);
  Save("console-text-ps2");
}

}  // namespace consoleTextPS2
