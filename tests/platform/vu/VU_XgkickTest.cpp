// End to end through the GS model: these pass once the graphics synthesiser draws (they skip while its
// door is the placeholder that keeps no register).
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vu/VU_Unit.h"
#include "tests/support/TS_GraphicsPackets.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint32_t kBGCOLOR = 0x120000E0;
constexpr std::uint32_t kPMODE = 0x12000000;
constexpr std::uint32_t kDISPFB1 = 0x12000070;
constexpr std::uint32_t kDISPLAY1 = 0x12000080;

bool GsDraws() {
  platform::gs::WritePrivileged(kBGCOLOR, 0x123456);
  const bool kept = platform::gs::ReadPrivileged(kBGCOLOR) == 0x123456;
  platform::gs::WritePrivileged(kBGCOLOR, 0);
  return kept;
}

// Circuit 1 shows a 640-wide PSMCT32 frame buffer at page 0 from the display origin (638 clocks, 50 lines).
void ShowFrameBuffer() {
  platform::gs::WritePrivileged(kPMODE, 1 | 1 << 5 | 0xFF << 8);
  platform::gs::WritePrivileged(kDISPFB1, 10 << 9);
  platform::gs::WritePrivileged(kDISPLAY1, 638 | 50 << 12 | 3u << 23 | 2559ull << 32 | 447ull << 44);
}

// A+D writes that set up context 1 on that buffer and draw a sprite (0,0)-(16,16) in 0xFF8040 (R G B).
void SpritePacket(ts::Packets& p) {
  const std::uint64_t ad[][2] = {
      {10ull << 16, 0x4C},                                    // FRAME_1: FBW 10, PSMCT32
      {639ull << 16 | 447ull << 48, 0x40},                    // SCISSOR_1
      {0, 0x18},                                              // XYOFFSET_1
      {1ull << 16 | 1ull << 17, 0x47},                        // TEST_1: depth test, always
      {1ull << 32, 0x4E},                                     // ZBUF_1: no depth writes
      {6, 0x00},                                              // PRIM: sprite
      {0xFF | 0x80 << 8 | 0x40 << 16 | 0x80ull << 24, 0x01},  // RGBAQ
      {0, 0x05},                                              // XYZ2 (0, 0)
      {(16 << 4) | (16ull << 4) << 16, 0x05},                 // XYZ2 (16, 16)
  };
  p.Quad64(ts::GifTag(9, true, 0, 1), 0xE);
  for (const auto& write : ad) p.Quad64(write[0], write[1]);
}

class VuXgkick : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    if (!GsDraws()) GTEST_SKIP() << "the GS model does not draw yet";
    ShowFrameBuffer();
  }
  static std::uint32_t Pixel(const platform::gs::Picture& picture, int x, int y) {
    return picture.pixels[static_cast<std::size_t>(y) * picture.width + x] & 0xFFFFFF;
  }
};

TEST_F(VuXgkick, KickedSpriteLandsInTheFrameBuffer) {
  // The packet goes into VU1 data memory by UNPACK, then the kicker program XGKICKs it from ITOP.
  ts::Packets sprite;
  SpritePacket(sprite);
  const std::vector<std::uint32_t> kicker = ts::ProgramImage(ts::kKickerProgram, 4);
  platform::vu::Vu1().WriteMicro(0, kicker.data(), kicker.size() * 4, "test");
  ts::Packets chain(ts::LowArenaAddress());
  chain.Tag(platform::dma::kCnt, sprite.Quadwords(), 0, 0x01000101, ts::Unpack(3, 0, sprite.Quadwords(), 100));
  chain.Append(sprite.Words().data(), sprite.Words().size());
  chain.Tag(platform::dma::kEnd, 0, 0, ts::VifCode(0x04, 0, 100), 0x14000000);  // ITOP 100, MSCAL 0
  ts::RunChain(chain);
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, false);
  ASSERT_EQ(picture.width, 640);
  EXPECT_EQ(Pixel(picture, 0, 0), 0x4080FFu);
  EXPECT_EQ(Pixel(picture, 15, 15), 0x4080FFu);
  EXPECT_EQ(Pixel(picture, 16, 15), 0u);
  EXPECT_EQ(Pixel(picture, 15, 16), 0u);
}

TEST_F(VuXgkick, DirectSendsTheSamePacketOverPath2) {
  ts::Packets sprite;
  SpritePacket(sprite);
  ts::Packets chain(ts::LowArenaAddress());
  chain.Tag(platform::dma::kEnd, sprite.Quadwords(), 0, 0x13000000, 0x50000000 | sprite.Quadwords());
  chain.Append(sprite.Words().data(), sprite.Words().size());
  ts::RunChain(chain);
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, false);
  EXPECT_EQ(Pixel(picture, 8, 8), 0x4080FFu);
}

}  // namespace
