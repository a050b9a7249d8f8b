/*
 * Follows console text from the font file in the embedded archive to the vertices handed to the
 * device. The font loads its texture on first use, and the console turns each visible character
 * into two opposite corners with texture coordinates and a colour. A recording device keeps those
 * vertices for the tests to compare. Cell size depends on the display width, so the device is
 * given its width before a console is built on it.
 */
#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "files/PK_ZipArchive.h"
#include "graphics/device/GX_ConsoleFontArchive.h"
#include "graphics/device/GX_ConsoleFont_SGI.h"
#include "graphics/device/GX_ConsoleText_Generic.h"
#include "graphics/device/GX_QuillmarkTextureFormatLayout.h"
#include "graphics/device/GX_Texture.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the vertices of every primitive drawn.
class ConsolePrimitiveDevice : public tsRecordingDevice {
 public:
  explicit ConsolePrimitiveDevice(int width) {
    displayModeInfo.width = width;
    displayModeInfo.height = 448;
  }
  // types gains an entry for each call, while vertices holds only the latest call's, copied
  // because the array belongs to the caller. The base class still gets the call, so its own record
  // stays complete.
  void RenderPrimitive(gxRenderPrimitiveType type, const gxPrimitiveVertex* vertices, int count) override {
    types.push_back(static_cast<int>(type));
    this->vertices.assign(vertices, vertices + count);
    tsRecordingDevice::RenderPrimitive(type, vertices, count);
  }
  std::vector<int> types;
  std::vector<gxPrimitiveVertex> vertices;
};

// Copies the bytes instead of casting the pointer, which need not be aligned for a word. The
// result is in the host's byte order.
std::uint32_t Word(const unsigned char* at) {
  std::uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

TEST(ConsoleFont, TheBuiltInArchiveHoldsTheFontTexture) {
  pkxEmbeddedZipArchive archive(g_gxConsoleFontArchive, g_gxConsoleFontArchiveSize);
  EXPECT_EQ(archive.GetArchive().GetMemberCount(), 1) << "the directory entry is not a member";
  pkFile file;
  ASSERT_TRUE(file.Open("CONSOLE.qtf", "rb"));
  ASSERT_EQ(file.Size(), 8316);
  std::vector<unsigned char> bytes(8316);
  ASSERT_EQ(file.Read(bytes.data(), 1, 8316), 8316);
  EXPECT_EQ(Word(&bytes[0]), gxQtf::kForm);
  // The stored length leaves out the eight bytes of the tag and the length itself: 8316 - 8 =
  // 8308.
  EXPECT_EQ(Word(&bytes[4]), 8308u);
  const unsigned char* header = &bytes[gxQtf::kFormHeaderBytes + gxQtf::kChunkHeaderBytes];
  // Header fields are numbered in words, hence the factor of 4. The format code sits in the upper
  // bits and is shifted down before comparing.
  EXPECT_EQ(Word(header + 4 * gxQtf::kHeaderPixelFormat) >> gxQtf::kPixelFormatCodeShift, 0x8Au);
  EXPECT_EQ(Word(header + 4 * gxQtf::kHeaderFlags), gxQtf::kFlagAlphaThreshold);
  EXPECT_EQ(Word(header + 4 * gxQtf::kHeaderWidth), 128u);
  EXPECT_EQ(Word(header + 4 * gxQtf::kHeaderHeight), 128u);
}

TEST(ConsoleFont, TheTextureLoadsOnFirstUseAndGivesFourteenCellsARow) {
  gxxConsoleFont_SGI font;
  gxTexture* texture = font.GetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(texture->IsLoaded());
  EXPECT_EQ(texture->GetName(), "ConsoleFont");
  EXPECT_EQ(font.GetTexture(), texture);
  // The texture is 128 wide and a glyph 9, so 14 whole cells fit. After the release there is no
  // texture to measure and the count is 0.
  EXPECT_EQ(font.GetGlyphsPerTextureRow(), 14);
  font.ReleaseTexture();
  EXPECT_EQ(font.GetGlyphsPerTextureRow(), 0);
}

TEST(ConsoleText, CellsScaleWithTheFrameBufferWidth) {
  // The width scales from 9 at 640 and is cut to a whole pixel: 9 * 512 / 640 = 7.2 gives 7. The
  // height stays 14.
  for (const auto& [width, cellWidth] : {std::pair{640, 9}, std::pair{512, 7}}) {
    ConsolePrimitiveDevice device(width);
    gxxConsoleText_Generic console(&device);
    ASSERT_TRUE(console.IsUsable());
    EXPECT_EQ(console.GetFontInfo().width, cellWidth) << width;
    EXPECT_EQ(console.GetFontInfo().height, 14) << width;
  }
}

TEST(ConsoleText, ACharacterIsOneRectangleFromItsCell) {
  ConsolePrimitiveDevice device(640);
  gxxConsoleText_Generic console(&device);
  console.SetColor(0x80FF0000);
  // Print counts in cells from a 20-pixel margin: x is 20 + 2 * 9 = 38 and y is 20 + 3 * 14 = 62.
  // PrintAtPixel adds no margin.
  console.Print(2, 3, "%c", 'A');
  ASSERT_EQ(device.types, std::vector<int>{7});
  ASSERT_EQ(device.vertices.size(), 2u);
  const gxPrimitiveVertex& first = device.vertices[0];
  const gxPrimitiveVertex& second = device.vertices[1];
  EXPECT_FLOAT_EQ(first.x, 38.0f);
  EXPECT_FLOAT_EQ(first.y, 62.0f + 14.0f);
  EXPECT_FLOAT_EQ(second.x, 38.0f + 9.0f);
  EXPECT_FLOAT_EQ(second.y, 62.0f);
  // 'A' is cell 33: column 5, row 2.
  EXPECT_FLOAT_EQ(first.u, 5.0f * 9.0f / 128.0f);
  // The first vertex is the lower left corner and the second the upper right. v counts down from 1
  // by rows, so row 2 runs from 1 - 28/128 to 1 - 42/128, with the larger value at the lower edge.
  EXPECT_FLOAT_EQ(first.v, 1.0f - 2.0f * 14.0f / 128.0f);
  EXPECT_FLOAT_EQ(second.u, 6.0f * 9.0f / 128.0f);
  EXPECT_FLOAT_EQ(second.v, 1.0f - 3.0f * 14.0f / 128.0f);
  EXPECT_EQ(first.colour, 0x80FF0000u);
  EXPECT_EQ(second.colour, 0x80FF0000u);
  EXPECT_EQ(device.CallsNamed("SetTexture").size(), 1u);
}

TEST(ConsoleText, BlanksLineFeedsAndCharactersOutsideTheFontOnlyMoveThePen) {
  ConsolePrimitiveDevice device(640);
  gxxConsoleText_Generic console(&device);
  console.PrintAtPixel(100, 50, "a b\n\x01\x7F\xC3x");
  // Only a, b and x are drawn, two vertices each. The blank still advances a cell, putting b at
  // 100 + 2 * 9 = 118. The line feed returns the pen to x = 100 and adds 14 to y. 0xC3 is negative
  // where char is signed, so it must be rejected before it can pick a glyph.
  ASSERT_EQ(device.vertices.size(), 6u);
  EXPECT_FLOAT_EQ(device.vertices[0].x, 100.0f);
  EXPECT_FLOAT_EQ(device.vertices[2].x, 118.0f);
  // After the line feed three cells are skipped before the 'x'.
  EXPECT_FLOAT_EQ(device.vertices[4].x, 127.0f);
  EXPECT_FLOAT_EQ(device.vertices[5].y, 64.0f);
  // The print above left its entry in types, which would hide whether the blanks drew anything.
  device.types.clear();
  console.PrintAtPixel(0, 0, "   ");
  EXPECT_TRUE(device.types.empty()) << "nothing to draw, no primitive";
}

TEST(ConsoleText, LongTextIsCutAtTheBuffer) {
  ConsolePrimitiveDevice device(640);
  gxxConsoleText_Generic console(&device);
  const std::string text(3000, 'x');
  console.PrintAtPixel(0, 0, "%s", text.c_str());
  // One place in the buffer goes to the terminator. Characters past the right edge of the screen
  // still produce vertices, so the buffer alone sets the limit.
  EXPECT_EQ(device.vertices.size(), 2u * (gxxConsoleText::kTextBufferSize - 1));
}

TEST(ConsoleText, PropertiesAreTheVirtualScreen) {
  ConsolePrimitiveDevice device(640);
  gxxConsoleText_Generic console(&device);
  EXPECT_EQ(console.GetConsoleProperty(gxxConsoleText_Generic::ConsolePropertyWidth), 640.0f);
  EXPECT_EQ(console.GetConsoleProperty(gxxConsoleText_Generic::ConsolePropertyHeight), 448.0f);
  // Halving the virtual width doubles the cell: 9 * 640 / 320 = 18, as read at the end.
  console.SetConsoleProperty(gxxConsoleText_Generic::ConsolePropertyWidth, 320.0f);
  // 5 is not a known property: setting it changes nothing and reading it gives 0.
  console.SetConsoleProperty(static_cast<gxxConsoleText_Generic::ConsoleProperty>(5), 1.0f);
  EXPECT_EQ(console.GetConsoleProperty(static_cast<gxxConsoleText_Generic::ConsoleProperty>(5)), 0.0f);
  EXPECT_EQ(console.GetFontInfo().width, 18);
}

}  // namespace
