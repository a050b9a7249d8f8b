/*
 * Checks that a GS register write updates the shadow and emits a packet, that a scoped context
 * undoes its write, and that an address past the shadow ends the process.
 */
#include "graphics/device/GX_PS2GSRegisters.h"

#include "platform/gs/GS_Registers.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

std::vector<gxPS2_GSPacketQuadword> g_packets;

void KeepPacket(const gxPS2_GSPacketQuadword* packet, int quadwords) {
  g_packets.insert(g_packets.end(), packet, packet + quadwords);
}

}  // namespace

TEST(PS2GSRegisters, WriteKeepsTheShadowAndAppendsTheAddressDataPacket) {
  const gxPS2_GSPacketWriter previous = gxPS2_GetGSPacketWriter();
  g_packets.clear();
  gxPS2_SetGSPacketWriter(&KeepPacket);
  SetGSRegister(platform::gs::FBA_1, 1);
  gxPS2_SetGSPacketWriter(previous);

  EXPECT_EQ(g_ps2GSRegisterArray[platform::gs::FBA_1], 1u);
  ASSERT_EQ(g_packets.size(), 3u);
  // The DMA tag is CNT with two quadwords following, and its upper half holds the VIF codes FLUSHA
  // and DIRECT 2.
  EXPECT_EQ(g_packets[0].low, 0x10000002u);
  EXPECT_EQ(g_packets[0].high, 0x5000000213000000ull);
  // The GIF tag has one loop, EOP set and one register descriptor, 0xE for address and data; the
  // last quadword is then value 1 for register 0x4A.
  EXPECT_EQ(g_packets[1].low, 0x1000000000008001ull);
  EXPECT_EQ(g_packets[1].high, 0xEu);
  EXPECT_EQ(g_packets[2].low, 1u);
  EXPECT_EQ(g_packets[2].high, 0x4Au);
}

TEST(PS2GSRegisters, ContextRestoresTheValueFromBeforeIt) {
  tsRecordingDevice device;
  SetGSRegister(platform::gs::TEST_1, 0x31000);
  {
    gxPS2_GSRegisterContext context(platform::gs::TEST_1, 0x5000D);
    EXPECT_EQ(g_ps2GSRegisterArray[platform::gs::TEST_1], 0x5000Du);
  }
  EXPECT_EQ(g_ps2GSRegisterArray[platform::gs::TEST_1], 0x31000u);
  // The third write comes from the context's destructor, so the device is restored along with the
  // shadow.
  EXPECT_EQ(device.CallsNamed("SetGSRegister"),
            (std::vector<std::string>{"SetGSRegister(0x47, 0x31000)", "SetGSRegister(0x47, 0x5000d)",
                                      "SetGSRegister(0x47, 0x31000)"}));
}

TEST(PS2GSRegistersDeathTest, RegisterOutsideTheShadowIsFatal) {
  EXPECT_EXIT(SetGSRegister(0x80, 0), ::testing::ExitedWithCode(1), "register 0x80 is outside the shadow");
}
