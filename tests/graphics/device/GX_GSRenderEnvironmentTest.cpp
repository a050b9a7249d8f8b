/*
 * Checks the register packets that select a render target on the GS. Each test step notes the
 * list's write pointer, makes a call that appends a packet there, and has LastPacket turn the
 * words into (register, value) pairs to compare. The packets go into the display list of a started
 * device, so the fixture keeps a frame open around the test.
 */
#include "graphics/device/GX_GSRenderEnvironment.h"

#include "graphics/device/GX_DepthBufferPS2.h"
#include "graphics/device/GX_FrameBufferPS2.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "tests/support/TS_RenderDeviceState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr auto kTextureRender = static_cast<gxPerformanceSwitch>(12);

// The (register, value) pairs of the register packet that ends at the list's write pointer.
std::vector<std::pair<std::uint64_t, std::uint64_t>> LastPacket(const std::uint32_t* start) {
  // The count is in quadwords and includes the GIF tag, so 11 registers give a count of 12 and a
  // loop count of 11.
  const std::uint32_t count = start[0] & 0xFFFF;
  EXPECT_EQ(start[2], 0x13000000u);
  EXPECT_EQ(start[3], 0x50000000u | count);
  std::uint64_t gifTag;
  std::memcpy(&gifTag, start + 4, 8);
  EXPECT_EQ(gifTag & 0x7FFF, count - 1);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
  // Each quadword after the tag holds the value in its low half and the register address in its
  // high half: pair 0 has its value at word 8 and its address at word 10.
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    std::uint64_t value, reg;
    std::memcpy(&value, start + 8 + 4 * i, 8);
    std::memcpy(&reg, start + 10 + 4 * i, 8);
    pairs.emplace_back(reg, value);
  }
  return pairs;
}

class RenderEnvironmentPackets : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetRenderDeviceState();
    device = std::make_unique<gxRenderDevicePS2>();
    device->Startup();
    device->BeginFrame();
  }
  void TearDown() override {
    device->EndFrame();
    device.reset();
    tsResetRenderDeviceState();
  }
  std::unique_ptr<gxRenderDevicePS2> device;
};

TEST_F(RenderEnvironmentPackets, SendsBothContextsWithTheWriteMaskAndCurrentOffsets) {
  gxFrameBufferPS2 first(640, 448, 32);
  gxDepthBufferPS2 depth(640, 448, 24);
  first.SetDepthBuffer(&depth);
  gxFrameBufferPS2 second(320, 224, 16);
  device->SetRenderState(gxRenderState_FrameBufferWriteMask, 0x00FFFFFF);
  gxPerformanceManager::SetSwitch(kTextureRender, true);
  // The GS takes offsets in sixteenths of a pixel, so the added 8 is half a pixel. X goes in the
  // low word and Y in the high one.
  const std::uint64_t xyoffset = static_cast<std::uint64_t>(static_cast<int>(g_renderPrimitiveOffsetX + 8.0f)) |
                                 static_cast<std::uint64_t>(static_cast<int>(g_renderPrimitiveOffsetY + 8.0f)) << 32;

  SetHardwareRenderEnvironment(&first.GetRenderEnvironment());
  std::uint32_t* packet = currentVU1Task;
  SetHardwareRenderEnvironment(&second.GetRenderEnvironment());
  const auto secondPairs = LastPacket(packet);
  ASSERT_EQ(secondPairs.size(), 11u);
  // FRAME, ZBUF, XYOFFSET and SCISSOR of the first context, the same four of the second, then
  // PRMODE and PRMODECONT ahead of the last register.
  const std::uint64_t order[] = {0x4C, 0x4E, 0x18, 0x40, 0x4D, 0x4F, 0x19, 0x41, 0x1B, 0x1A, 0x3F};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(secondPairs[i].first, order[i]) << i;
  // The render state names the bits that may be written and FRAME's mask the bits that are kept,
  // so 0x00FFFFFF arrives inverted.
  EXPECT_EQ(secondPairs[0].second >> 32, 0xFF000000u);
  EXPECT_EQ(secondPairs[2].second, xyoffset);
  EXPECT_EQ(secondPairs[8].second, 0x48u);
  EXPECT_EQ(secondPairs[9].second, 1u);
  // The array is indexed by register address and holds the value last sent.
  EXPECT_EQ(g_ps2GSRegisterArray[0x4C], secondPairs[0].second);

  // Null goes back to the first surface's FRAME, ZBUF and SCISSOR.
  packet = currentVU1Task;
  SetHardwareRenderEnvironment(nullptr);
  const auto restored = LastPacket(packet);
  ASSERT_EQ(restored.size(), 11u);
  // FRAME's upper half carries the write mask from the render state, so only the lower half is
  // compared with the surface's own value.
  EXPECT_EQ(restored[0].second & 0xFFFFFFFF, first.GetRenderEnvironment().context[0][0].value & 0xFFFFFFFF);
  EXPECT_EQ(restored[1].second, first.GetRenderEnvironment().context[0][1].value);
  EXPECT_EQ(restored[1].second >> 24 & 0xF, 1u);
  EXPECT_EQ(restored[2].second, xyoffset);
  // SCISSOR's far edges are inclusive: 640 x 448 ends at 639 and 447. The second surface would
  // have given 319 and 223.
  EXPECT_EQ(restored[3].second, 639ull << 16 | 447ull << 48);

  // With the "TextureRender" switch off, PRMODECONT makes the GS take PRMODE's untextured attributes.
  gxPerformanceManager::SetSwitch(kTextureRender, false);
  packet = currentVU1Task;
  gxPS2Internal_SetDefaultRegisters_PRMODE_PRMODECONT();
  const auto defaults = LastPacket(packet);
  ASSERT_EQ(defaults.size(), 2u);
  EXPECT_EQ(defaults[0], std::make_pair(std::uint64_t{0x1B}, std::uint64_t{0x48}));
  EXPECT_EQ(defaults[1], std::make_pair(std::uint64_t{0x1A}, std::uint64_t{0}));
  gxPerformanceManager::SetSwitch(kTextureRender, true);
}

}  // namespace
