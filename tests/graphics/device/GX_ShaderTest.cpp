// Shaders, shader groups, the context upload packet and the dual-field register slots.
#include "graphics/device/GX_Shader.h"

#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "tests/support/TS_TaskBuffer.h"

#include <gtest/gtest.h>

namespace {

TEST(Shader, StartsUnnamedWithoutSlotOrSources) {
  gxShader shader;
  EXPECT_EQ(shader.GetName(), "<unnamed shader>");
  // -1 stands for no slot, since 0 would be a possible address.
  EXPECT_EQ(shader.GetContextSlot(), -1);
  EXPECT_EQ(shader.GetContextSourceCount(), 0);
  EXPECT_EQ(shader.GetReferenceCount(), 0);
  float data = 0.0f;
  gxShaderContextSource<float> source(&data);
  EXPECT_EQ(source.GetReferenceCount(), 0);
  shader.AddContextSource(&source);
  // Adding the same source twice makes two entries; the list does not look for duplicates.
  shader.AddContextSource(&source);
  EXPECT_EQ(shader.GetContextSourceCount(), 2);
  EXPECT_EQ(shader.GetContextSource(1), &source);
  EXPECT_EQ(source.GetData(), &data);
}

TEST(SharedObject, TheLastReleaseDestroys) {
  static int destroyed = 0;
  struct Counted : gxSharedObject {
    ~Counted() override { ++destroyed; }
  };
  // Allocated with new because the last Release deletes the object. It begins with no references,
  // so two are added and the second Release brings the count back to zero.
  auto* object = new Counted;
  object->AddReference();
  object->AddReference();
  object->Release();
  EXPECT_EQ(destroyed, 0);
  object->Release();
  EXPECT_EQ(destroyed, 1);
}

TEST(ShaderGroup, KeepsABlockPerVertexFormat) {
  gxShaderGroup group;
  gxShader a, b;
  // AddShader returns the number of shaders now in the group, one more than the index a shader
  // block uses for the new one.
  EXPECT_EQ(group.AddShader(&a), 1);
  EXPECT_EQ(group.AddShader(&b), 2);
  // The group keeps the value as given and does not check it: read as a block, 0x11 is one shader
  // at index 2, which this group of two does not have.
  group.SetVertexFormatShaderBlock(gxVertexFormat_PCT, 0x11);
  group.SetVertexFormatShaderBlock(gxVertexFormat_PNT, 0x22);
  EXPECT_EQ(group.GetVertexFormatShaderBlock(gxVertexFormat_PCT), 0x11u);
  EXPECT_EQ(group.GetVertexFormatShaderBlock(gxVertexFormat_PNT), 0x22u);
  // A format that was given no block reads as 0, a block with no shaders.
  EXPECT_EQ(group.GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(40)), 0u);
}

TEST(ContextTransfer, PacketCarriesTheRoundedSizeToTheAddress) {
  // Sizes are rounded up to whole quadwords of 16 bytes: 416 is exactly 26, 1 becomes 1, 17
  // becomes 2, and 4096 gives 256, the most one packet can hold.
  const struct {
    int bytes;
    int address;
    std::uint32_t quadwords;
  } cases[] = {{416, 30, 26}, {1, 0x3FF, 1}, {17, 5, 2}, {4096, 7, 256}};
  for (const auto& c : cases) {
    ts::TaskBuffer buffer;
    auto* data = static_cast<std::uint32_t*>(gxPS2Internal_SetupContextTransferPacket(c.bytes, c.address));
    // The tag and its two VIF codes fill the first quadword, so the caller writes its data from
    // the fifth word on. The space for the data is already reserved when the call returns.
    EXPECT_EQ(data, buffer.words + 4) << c.bytes;
    EXPECT_EQ(buffer.Used(), static_cast<int>(1 + c.quadwords)) << c.bytes;
    EXPECT_EQ(buffer.words[0], 0x10000000u | c.quadwords) << c.bytes;
    EXPECT_EQ(buffer.words[2], 0x01000404u);
    // The UNPACK count has eight bits, so 256 quadwords are written as 0, which the VIF takes as
    // 256. The DMA tag checked above has room for the full number.
    EXPECT_EQ(buffer.words[3], 0x6C000000u | (c.quadwords & 0xFF) << 16 | static_cast<std::uint32_t>(c.address))
        << c.bytes;
  }
}

TEST(ContextTransferDeathTest, ABlockLargerThanOnePacketIsFatal) {
  EXPECT_EXIT(
      {
        ts::TaskBuffer buffer;
        gxPS2Internal_SetupContextTransferPacket(4097, 0);
      },
      ::testing::ExitedWithCode(1), "4097 bytes, at most 4096 in one packet");
}

TEST(DualTransformRegisters, SlotsReplaceTheSecondAndThirdWrites) {
  gxPS2Internal_ResetDualTransformRegisters();
  EXPECT_EQ(g_firstFieldRegisterSetup[1].low, 3u);
  EXPECT_EQ(g_secondFieldRegisterSetup[1].low, 2u);
  // Cleared first, so the flag found below was raised by the setter.
  g_secondFieldSourceChanged = false;
  // The arguments are the slot, the register, and its values for the first and second field. Slot
  // 0 goes to entry 1 and slot 5 to entry 2 of both setups, with the value in the low half and the
  // register in the high half.
  SetDualTranformRegisters(0, 0x40, 0x111, 0x222);
  SetDualTranformRegisters(5, 0x18, 0x333, 0x444);
  EXPECT_TRUE(g_secondFieldSourceChanged);
  // Entry 0 is the GIF tag that announces two register writes, and the setter leaves it alone.
  EXPECT_EQ(g_firstFieldRegisterSetup[0].low, 0x1000000000000002ull);
  EXPECT_EQ(g_firstFieldRegisterSetup[1].low, 0x111u);
  EXPECT_EQ(g_firstFieldRegisterSetup[1].high, 0x40u);
  EXPECT_EQ(g_secondFieldRegisterSetup[1].low, 0x222u);
  EXPECT_EQ(g_firstFieldRegisterSetup[2].low, 0x333u);
  EXPECT_EQ(g_secondFieldRegisterSetup[2].low, 0x444u);
  EXPECT_EQ(g_secondFieldRegisterSetup[2].high, 0x18u);
  // Puts the global setups back for the tests that follow, along with the interpolation ratio and
  // the field offset checked here.
  gxPS2Internal_ResetDualTransformRegisters();
  EXPECT_EQ(g_cameraInterpolationRatio, 0.5f);
  EXPECT_EQ(g_gxBetwixtFieldOffset, 448);
}

}  // namespace
