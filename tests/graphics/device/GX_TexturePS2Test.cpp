/*
 * Compares PS2 textures with exact numbers: block counts, TEX0 values, stored colours, the DMA
 * lists that send levels to GS memory, and textures read from files. An indexed texture keeps its
 * palettes as the first levels and its bitmap after them, so level 0 is the bitmap only where
 * there is no palette. Upload tests queue into a list sized by hand, and Entries splits it back
 * into packets. Those packets name the pixels by bus address, so the fixture installs its
 * low-memory allocator before a texture is made.
 */
#include "graphics/device/GX_TexturePS2.h"

#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_QtfWriter.h"
#include "tools/texture/TL_TextureImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads one 64-bit half of a quadword, 0 for the low half and 1 for the high one. Copying avoids
// an aliased or misaligned 64-bit read from 32-bit words.
std::uint64_t Quad(const std::uint32_t* q, int half) {
  std::uint64_t v;
  std::memcpy(&v, q + 2 * half, 8);
  return v;
}

TEST(TextureBlocks, BlockCountsFollowTheLastPixelsBlockAndWholePages) {
  // A page is 32 blocks: 64 x 32 pixels at 32 bits, 128 x 64 at 8 and 128 x 128 at 4. At 32 bits,
  // 32 x 32 needs only 16 blocks, but 64 x 16 counts as a whole page although it covers half. 640
  // x 448 is 10 x 14 = 140 pages.
  const struct {
    const gxFormat* format;
    int width;
    int height;
    int blocks;
  } cases[] = {
      {&format32, 8, 8, 1},    {&format32, 16, 16, 4},   {&format32, 64, 16, 32},
      {&format32, 64, 32, 32}, {&format4, 128, 128, 32}, {&format32, 32, 32, 16},
      {&format16, 16, 8, 1},   {&format8, 256, 64, 64},  {&format32, 640, 448, 140 * 32},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetGSMemBlocks(c.format, c.width, c.height), c.blocks)
        << c.width << "x" << c.height << " at " << c.format->depth;
  }
}

TEST(TextureBlocks, ReverseArrangementsUndoTheArrangements) {
  // Going through all 32 blocks of a page also proves that no two positions share a block.
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(gxBlockArrayReverse_CT32_CT24_T8[gxBlockArray_CT32_CT24_T8[i]], i);
    EXPECT_EQ(gxBlockArrayReverse_CT16_T4[gxBlockArray_CT16_T4[i]], i);
  }
}

// Level 1 is the bitmap and level 0 the palette; each needs a slot before TEX0 can be built. The
// fields follow from the size and the slots: TBW is 256 / 64 = 4, TW and TH are the base-2
// logarithms 8 and 6, and CBP is the palette's block. The argument ends up in TFX.
TEST(TexturePS2, Tex0OfAPlacedIndexedBitmap) {
  gxTexturePS2 texture(256, 64, 8);
  gxGSMemSlot bitmap{0x2000, gxPSMT8, texture.ImageData(1)};
  gxGSMemSlot palette{0x3FC0, gxPSMCT32, texture.ImageData(0)};
  EXPECT_EQ(texture.GetGSFormat(), -1);
  texture.ImageData(1)->AddedToGSMem(&bitmap);
  texture.ImageData(0)->AddedToGSMem(&palette);
  EXPECT_EQ(texture.GetTEX0RegisterValue(0), 0x2007F805A1312000ull);
  EXPECT_EQ(texture.GetGSFormat(), gxPSMT8);
  sceGsTex0 fields;
  gxPS2ConvertRegister_IntegerToStruct(texture.GetTEX0RegisterValue(1), fields);
  EXPECT_EQ(fields.TBW, 4u);
  EXPECT_EQ(fields.PSM, 19u);
  EXPECT_EQ(fields.TW, 8u);
  EXPECT_EQ(fields.TH, 6u);
  EXPECT_EQ(fields.TFX, 1u);
  EXPECT_EQ(fields.CBP, 0x3FC0u);
  EXPECT_EQ(fields.CLD, 1u);
  EXPECT_EQ(gxPS2ConvertRegister_StructToInteger(fields), texture.GetTEX0RegisterValue(1));
  // The slots are declared after the texture and would be destroyed before it, so the levels are
  // untied from them while both still exist.
  texture.Delete();
  EXPECT_EQ(bitmap.image, nullptr);
  EXPECT_EQ(texture.GetGSFormat(), -1);
}

TEST(TexturePS2Death, Tex0OfATextureNotInGSMemoryIsFatal) {
  gxTexturePS2 texture(64, 64, 32);
  // The call ends the process, so the test framework runs it in a child and matches the message on
  // its error output.
  EXPECT_EXIT(texture.GetTEX0RegisterValue(0), ::testing::ExitedWithCode(1), "has no level 0 in GS memory");
}

TEST(TexturePS2, MadeBitmapsRoundSizesUpToPowersOfTwoForTex0) {
  gxTexturePS2 texture(640, 448, 32);
  EXPECT_EQ(texture.GetWidth(), 640);
  // 640 rounds up to 1024 = 2^10 and 448 to 512 = 2^9. Only these logarithms are rounded: the
  // memory stays at 140 pages of 8192 bytes.
  EXPECT_EQ(texture.GetConverterData().log2Width, 10);
  EXPECT_EQ(texture.GetConverterData().log2Height, 9);
  EXPECT_EQ(texture.GetPaletteCount(), 0);
  EXPECT_EQ(texture.GetMemorySize(), 140 * 8192);
  EXPECT_EQ(texture.GetPixelFormat().alpha.bits, 8);
  gxTexturePS2 sixteen(8, 8, 16);
  EXPECT_EQ(sixteen.GetPixelFormat().red.bits, 5);
  EXPECT_EQ(sixteen.GetPixelFormat().alpha.shift, 15);
}

TEST(TexturePS2, ColourTextureStoresGsOrderAtHalfAlpha) {
  gxTexturePS2 texture(0xFF102030u);
  const std::uint32_t* pixels = texture.BitmapImageData();
  ASSERT_NE(pixels, nullptr);
  // Red and blue change places and alpha is halved downwards, FF to 7F. The 64 pixels are an 8 x 8
  // bitmap, one block of 256 bytes.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(pixels[i], 0x7F302010u) << i;
  EXPECT_EQ(texture.GetMemorySize(), 256);
}

TEST(TexturePS2, PaletteEntriesGoToTheGsArrangementAndConvertAlpha) {
  gxTexturePS2 texture(16, 16, 8);
  EXPECT_EQ(texture.GetPaletteEntryCount(), 256);
  std::array<unsigned int, 256> in{};
  // In a 256-entry palette, entries 8 and 16 are stored in each other's place; reading back undoes
  // the swap. Alpha FF is stored as 80 but returns as FE, so full opacity does not survive the
  // round trip, whereas 40 is stored as 20 and returns as 40.
  in[8] = 0xFF112233u;
  in[16] = 0x40445566u;
  texture.SetPaletteEntryArray(in.data());
  const std::uint32_t* stored = texture.ImageData(0)->data;
  EXPECT_EQ(stored[16], 0x80332211u);
  EXPECT_EQ(stored[8], 0x20665544u);
  std::array<unsigned int, 256> out{};
  texture.GetPaletteEntryArray(out.data());
  EXPECT_EQ(out[8], 0xFE112233u);
  EXPECT_EQ(out[16], 0x40445566u);

  gxTexturePS2 four(16, 16, 4);
  std::array<unsigned int, 16> small{};
  // A 16-entry palette is not rearranged: entry 8 stays at 8.
  small[8] = 0xFF000000u;
  four.SetPaletteEntryArray(small.data());
  EXPECT_EQ(four.ImageData(0)->data[8], 0x80000000u);
}

TEST(TexturePS2, MorePalettesCopyTheActiveOneAndMoveTheBitmapUp) {
  gxTexturePS2 texture(32, 32, 4);
  std::array<unsigned int, 16> in{};
  in[3] = 0xFF00FF00u;
  texture.SetPaletteEntryArray(in.data());
  gxTextureNative_Playstation2_ImageData* bitmap = texture.ImageData(1);
  // The palettes now fill levels 0 to 2, and the same bitmap object moves from level 1 to level 3.
  // Code that keeps a level index across this call would reach a palette instead.
  texture.SetPaletteCount(3);
  EXPECT_EQ(texture.GetPaletteCount(), 3);
  EXPECT_EQ(texture.ImageDataCount(), 4);
  EXPECT_EQ(texture.ImageData(3), bitmap);
  texture.SetActivePalette(2);
  std::array<unsigned int, 16> out{};
  texture.GetPaletteEntryArray(out.data());
  EXPECT_EQ(out[3], 0xFE00FF00u);
  // Each 16-entry palette takes a whole block of 256 bytes.
  EXPECT_EQ(texture.GetMemorySize(), 3 * 256 + GetGSMemBlocks(&format4, 32, 32) * 256);
}

struct UploadEntry {
  std::uint64_t bitblt, trxpos, trxreg, image;
  std::uint32_t refTag, refAddress, direct;
};

// Splits a list into packets of 32 words, or 8 quadwords: a header that is the same in each, the
// transfer registers, the image tag and the reference to the pixels. The end must lie on a packet
// boundary, or the last step reads past it. Mismatches are reported with EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::vector<UploadEntry> Entries(const std::uint32_t* list, const std::uint32_t* end) {
  std::vector<UploadEntry> entries;
  for (const std::uint32_t* q = list; q < end; q += 32) {
    EXPECT_EQ(q[0], 0x10000006u);
    EXPECT_EQ(q[3], 0x50000006u);
    EXPECT_EQ(Quad(q + 4, 0), 0x1000000000000004ull);
    entries.push_back({Quad(q + 8, 0), Quad(q + 12, 0), Quad(q + 16, 0), Quad(q + 24, 0), q[28], q[29], q[31]});
  }
  return entries;
}

// Upload lists refer to the levels by bus address: the levels come from low memory.
class TextureUpload : public ::testing::Test {
 protected:
  TextureUpload() { lowMemory.Install(); }
  tsLowMemoryTextureNotify lowMemory;
};

TEST_F(TextureUpload, LargeLevelsGoInBandsOfAtMost32767Quadwords) {
  gxTexturePS2 big(512, 512, 32);
  std::vector<std::uint32_t> list(4 * 8 * 4);
  const std::uint32_t* end = big.QueueTextureDMA(list.data(), big.ImageData(0), 0x1234);
  const std::vector<UploadEntry> bands = Entries(list.data(), end);
  ASSERT_EQ(bands.size(), 3u);
  // A row of 512 pixels at 32 bits is 128 quadwords, and 32767 / 128 allows 255 whole rows. 512
  // rows therefore split into 255 + 255 + 2, and each band starts 255 * 512 pixels further into
  // the data.
  const int rows[] = {255, 255, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bands[i].trxreg, 512u | static_cast<std::uint64_t>(rows[i]) << 32);
    EXPECT_EQ(bands[i].trxpos, static_cast<std::uint64_t>(255 * i) << 48);
    EXPECT_EQ(bands[i].image, 0x0800000000000000ull | static_cast<std::uint64_t>(rows[i] * 128));
    EXPECT_EQ(bands[i].refTag, 0x30000000u | static_cast<std::uint32_t>(rows[i] * 128));
    EXPECT_EQ(bands[i].refAddress, platform::ee::BusAddress(big.BitmapImageData() + 255 * 512 * i));
    EXPECT_EQ(bands[i].bitblt, 0x1234ull << 32 | 8ull << 48);
  }
  EXPECT_EQ(big.CalculatePacketCount(512, 512, 32), 3);
  EXPECT_EQ(big.GetDMASize(), 3 * 128);

  gxTexturePS2 one(256, 256, 32);
  end = one.QueueTextureDMA(list.data(), one.ImageData(0), 0);
  const std::vector<UploadEntry> single = Entries(list.data(), end);
  ASSERT_EQ(single.size(), 1u);
  // The low 15 bits hold the quadword count, which is where the limit of 32767 comes from. 256
  // rows of 64 quadwords make 16384 and fit one packet.
  EXPECT_EQ(single[0].image & 0x7FFF, 16384u);
  EXPECT_EQ(one.GetDMASize(), 128);
}

TEST_F(TextureUpload, StripsReadConsecutiveColumnsOfTheData) {
  gxTexturePS2 texture(128, 128, 32);
  // 128 / 16 gives 8 strips, each 16 wide and 128 high. A strip's pixels lie together in memory,
  // so the second begins 16 * 128 pixels in, not 16.
  texture.SetColumnWidth(16);
  std::vector<std::uint32_t> list(8 * 8 * 4);
  const std::uint32_t* end = texture.QueueTextureDMA(list.data(), texture.ImageData(0), 0x100);
  const std::vector<UploadEntry> strips = Entries(list.data(), end);
  ASSERT_EQ(strips.size(), 8u);
  EXPECT_EQ(strips[1].trxpos, 16ull << 32);
  EXPECT_EQ(strips[1].trxreg, 16u | 128ull << 32);
  EXPECT_EQ(strips[1].refAddress, platform::ee::BusAddress(texture.BitmapImageData() + 16 * 128));
  EXPECT_EQ(texture.GetDMASize(), 8 * 128);
}

TEST_F(TextureUpload, IndexedLevelsUseDoubleBufferWidthAndFlushEndsTheList) {
  gxTexturePS2 texture(64, 64, 4);
  // Room for one packet of 8 quadwords and the 3 quadwords of the flush that follows it.
  std::vector<std::uint32_t> list(8 * 4 + 12);
  std::uint32_t* end = texture.QueueTextureDMA(list.data(), texture.ImageData(1), 0x40);
  // A 4-bit row of 64 pixels is two quadwords; DBW counts 64 pixels, twice for every 128 of an indexed level.
  EXPECT_EQ(Entries(list.data(), end)[0].bitblt, 0x40ull << 32 | 2ull << 48 | 20ull << 56);
  EXPECT_EQ(Entries(list.data(), end)[0].image & 0x7FFF, 128u);
  // With true the list ends in a return tag, as needed when it is called from another list; with
  // false it runs on. The second call below overwrites the first flush in place.
  std::uint32_t* after = texture.QueueTextureFlush(end, true);
  EXPECT_EQ(after - end, gxTexturePS2::GetTextureFlushSize() / 4);
  EXPECT_EQ(end[0], 0x60000002u);
  EXPECT_EQ(Quad(end + 4, 0), 0x1000000000008001ull);
  EXPECT_EQ(Quad(end + 8, 1), 0x3Full);
  texture.QueueTextureFlush(end, false);
  EXPECT_EQ(end[0], 0x10000002u);
}

TEST_F(TextureUpload, NarrowIndexedLevelsSendOnlyTheirOwnQuadwords) {
  // 8 pixels of 4 bits are a quarter of a quadword: the eight rows are two quadwords, not eight.
  gxTexturePS2 texture(8, 8, 4);
  std::vector<std::uint32_t> list(8 * 4);
  const std::uint32_t* end = texture.QueueTextureDMA(list.data(), texture.ImageData(1), 0);
  // Two quadwords are 8 rows of 4 bytes, rounded for the level as a whole.
  EXPECT_EQ(Entries(list.data(), end)[0].image & 0x7FFF, 2u);
}

TEST(TexturePS2File, LoadsFromItsQtfFileAndUnloads) {
  tsTempDataRoot root;
  const std::vector<std::uint8_t> file = tlWriteQtf(tlEncodeQtf(tlDrawLogo(64, 64), {0x0B, 2, 1, false}), false);
  root.Write("Textures/logo.qtf", std::string(file.begin(), file.end()));
  // The constructor adds the .qtf extension and loads at once, so the file must already be
  // written.
  gxTexturePS2 texture("logo", "Textures/logo");
  ASSERT_TRUE(texture.IsLoaded());
  EXPECT_EQ(texture.GetWidth(), 64);
  EXPECT_EQ(texture.GetDepth(), 8);
  EXPECT_EQ(texture.GetPaletteCount(), 1);
  EXPECT_EQ(texture.ImageDataCount(), 3);
  const unsigned options = texture.GetOptions();
  EXPECT_TRUE(options & gxTexture::TextureOptionAlphaKnown);
  EXPECT_TRUE(options & gxTexture::TextureOptionIndexed);
  EXPECT_TRUE(options & gxTexture::TextureOptionAlphaThreshold);
  EXPECT_FALSE(options & gxTexture::TextureOptionOpaque);
  // The three levels in blocks: 256 palette entries of 4 bytes take 4, the 64 x 64 bitmap at 8
  // bits takes 16, and the half-size level 4.
  EXPECT_EQ(texture.GetMemorySize(), (4 + 16 + 4) * 256);
  texture.Unload();
  EXPECT_FALSE(texture.IsLoaded());
  EXPECT_EQ(texture.GetWidth(), 0);
  EXPECT_EQ(texture.ImageDataCount(), 0);

  gxTexturePS2 missing("missing", "Textures/missing");
  EXPECT_FALSE(missing.IsLoaded());
  EXPECT_EQ(missing.GetWidth(), 0);
  // No such file was written. The detail mark comes from the path, so it is set although nothing
  // loads.
  gxTexturePS2 detail("detail", "Textures/Detail/logo");
  EXPECT_FALSE(detail.IsLoaded());
  EXPECT_TRUE(detail.IsDetailTexture());
}

TEST(TexturePS2File, DamagedFileLeavesTheTextureUnloaded) {
  tsTempDataRoot root;
  std::vector<std::uint8_t> file = tlWriteQtf(tlEncodeQtf(tlDrawLogo(64, 64), {0x02, 1, 1, false}), false);
  // Half of a valid file: the load has to name it on the error output and leave no level behind.
  // Capturing starts before construction because the constructor is what loads.
  file.resize(file.size() / 2);
  root.Write("cut.qtf", std::string(file.begin(), file.end()));
  testing::internal::CaptureStderr();
  gxTexturePS2 texture("cut", "cut");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cut.qtf"), std::string::npos);
  EXPECT_FALSE(texture.IsLoaded());
  EXPECT_EQ(texture.ImageDataCount(), 0);
}

}  // namespace
