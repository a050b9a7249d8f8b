/*
 * Checks that the FRAME and ZBUF structs convert to and from the 64-bit register layout, and that
 * struct writes land in the shadow array from which struct reads are served.
 */
#include "graphics/device/GX_PS2FrameRegisters.h"

#include "graphics/device/GX_PS2GSRegisters.h"
#include "platform/gs/GS_Registers.h"

#include <gtest/gtest.h>

namespace {

void DropPacket(const gxPS2_GSPacketQuadword*, int) {}

TEST(PS2FrameRegisters, FieldsSitWhereTheGSReadsThem) {
  sceGsFrame frame{};
  frame.FBP = 0x1FF;
  frame.FBW = 10;
  frame.PSM = 2;
  frame.FBMSK = 0xFF000000;
  // FBW 10 lands at bit 16 as 0x0A, PSM 2 at bit 24 and FBMSK fills the upper word.
  EXPECT_EQ(gxPS2ConvertRegister_StructToInteger(frame), 0xFF000000'020A01FFull);
  sceGsZbuf zbuf{};
  zbuf.ZBP = 0x70;
  zbuf.PSM = 1;
  zbuf.ZMSK = 1;
  EXPECT_EQ(gxPS2ConvertRegister_StructToInteger(zbuf), 0x1'01000070ull);
  sceGsZbuf back{};
  gxPS2ConvertRegister_IntegerToStruct(0x1'0A000123ull, back);
  EXPECT_EQ(back.ZBP, 0x123u);
  EXPECT_EQ(back.PSM, 0xAu);
  EXPECT_EQ(back.ZMSK, 1u);
}

TEST(PS2FrameRegisters, WrittenThroughTheShadowAndReadBackFromIt) {
  const gxPS2_GSPacketWriter previous = gxPS2_GetGSPacketWriter();
  // The packets are discarded because the shadow alone is checked; the previous writer is put back
  // before the reads, which need none.
  gxPS2_SetGSPacketWriter(&DropPacket);
  sceGsZbuf zbuf{};
  zbuf.ZBP = 0x40;
  zbuf.ZMSK = 1;
  SetGSRegisterFromStruct(zbuf, platform::gs::ZBUF_2);
  EXPECT_EQ(g_ps2GSRegisterArray[platform::gs::ZBUF_2], 0x1'00000040ull);
  sceGsFrame frame{};
  frame.FBMSK = 0x00FF00FF;
  SetGSRegisterFromStruct(frame, platform::gs::FRAME_1);
  gxPS2_SetGSPacketWriter(previous);
  sceGsFrame read{};
  GetGSRegisterIntoStruct(read, platform::gs::FRAME_1);
  EXPECT_EQ(read.FBMSK, 0x00FF00FFu);
  sceGsZbuf readZ{};
  GetGSRegisterIntoStruct(readZ, platform::gs::ZBUF_2);
  EXPECT_EQ(readZ.ZMSK, 1u);
}

}  // namespace
