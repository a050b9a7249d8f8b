/*
 * Checks how a frame buffer's size, scale, offset and window become GS display register values,
 * and how those values reach the registers. A test sets a display mode on the device, makes a
 * gxFrameBufferPS2 and gets a gxGSDisplayEnvironment from it, whose words it takes apart with the
 * bit-field readers below. Most tests then hand the environment to
 * gxPS2Internal_SetHardwareDisplayEnvironment and read the registers back. The globals that steer
 * this write outlive a test, so the fixture puts them back afterwards.
 */
#include "graphics/device/GX_GSDisplayEnvironment.h"

#include "graphics/device/GX_DepthBufferPS2.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_FrameBufferPS2.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shifts the field down to bit 0 and masks it to its width: with shift 23 and 4 bits, 3 << 23
// gives 3. The width must stay below 64, or the shift that builds the mask is undefined.
std::uint64_t Bits(std::uint64_t v, int shift, int bits) {
  return (v >> shift) & ((1ull << bits) - 1);
}
// DISPLAY fields.
std::uint64_t DX(std::uint64_t v) {
  return Bits(v, 0, 12);
}
std::uint64_t DY(std::uint64_t v) {
  return Bits(v, 12, 11);
}
// The register holds the magnification minus one, as MAGV, DW and DH do with their values. A
// magnification of 4 is stored as 3, and 640 pixels of 4 clocks each as a DW of 2559.
std::uint64_t MAGH(std::uint64_t v) {
  return Bits(v, 23, 4);
}
std::uint64_t MAGV(std::uint64_t v) {
  return Bits(v, 27, 2);
}
std::uint64_t DW(std::uint64_t v) {
  return Bits(v, 32, 12);
}
std::uint64_t DH(std::uint64_t v) {
  return Bits(v, 44, 11);
}
// PMODE, SMODE2 and DISPFB fields.
std::uint64_t EN1(std::uint64_t v) {
  return Bits(v, 0, 1);
}
std::uint64_t EN2(std::uint64_t v) {
  return Bits(v, 1, 1);
}
std::uint64_t SLBG(std::uint64_t v) {
  return Bits(v, 7, 1);
}
std::uint64_t ALP(std::uint64_t v) {
  return Bits(v, 8, 8);
}
std::uint64_t FFMD(std::uint64_t v) {
  return Bits(v, 1, 1);
}
std::uint64_t FBW(std::uint64_t v) {
  return Bits(v, 9, 6);
}
std::uint64_t DBY(std::uint64_t v) {
  return Bits(v, 43, 11);
}

constexpr std::uint32_t kPMODE = 0x12000000;
// Circuit 1 is set by DISPLAY1, from an environment's display1 word, and circuit 2 by DISPLAY2,
// from its display word.
constexpr std::uint32_t kDISPLAY1 = 0x12000080;
constexpr std::uint32_t kDISPLAY2 = 0x120000A0;

// A device that is made, not started: it answers the display mode.
class DisplayEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    g_forceDisplayMode = -1;
    device = std::make_unique<gxRenderDevicePS2>();
  }
  void TearDown() override {
    g_gxPS2Internal_enableDisplayChangeOnVSync = false;
    g_ps2Internal_disableDisplayBlending = false;
    // 2 is the value the counter reaches once both queued entries have been applied, so nothing is
    // left pending for the next test.
    g_vsyncDisplayCounter = 2;
    device.reset();
    g_displayMode = gxPS2DisplayMode_Default;
    tsResetPlatform();
  }
  std::unique_ptr<gxRenderDevicePS2> device;
};

TEST_F(DisplayEnvironment, FrameModeShowsTheBlendOfNeighbouringLines) {
  device->SetDisplayMode(gxPS2DisplayMode_640x448_NTSC);
  gxFrameBufferPS2 frame(640, 448, 32);
  gxGSDisplayEnvironment env = *frame.GetHardwareDisplayEnvironment();
  EXPECT_EQ(MAGH(env.display) + 1, 4u);
  EXPECT_EQ(MAGV(env.display) + 1, 1u);
  EXPECT_EQ(DW(env.display), 2559u);
  EXPECT_EQ(DW(env.display1), 2559u);
  EXPECT_EQ(DX(env.display), 638u);
  EXPECT_EQ(DY(env.display), 50u);
  EXPECT_EQ(DH(env.display), 446u);
  EXPECT_EQ(DH(env.display1), 447u);
  EXPECT_EQ(DBY(env.dispfb), 1u);
  EXPECT_EQ(DBY(env.dispfb1), 0u);
  EXPECT_EQ(FBW(env.dispfb), 10u);
  EXPECT_EQ(EN1(env.pmode), 1u);
  EXPECT_EQ(EN2(env.pmode), 1u);
  EXPECT_EQ(ALP(env.pmode), 0x80u);
  EXPECT_EQ(FFMD(env.smode2), 0u);

  gxPS2Internal_SetHardwareDisplayEnvironment(&env);
  // The write takes 2 off both heights, 446 to 444 and 447 to 445, and g_currentDisplayEnvironment
  // records the reduced value.
  EXPECT_EQ(DH(platform::ee::Read64(kDISPLAY2)), 444u);
  EXPECT_EQ(DH(platform::ee::Read64(kDISPLAY1)), 445u);
  EXPECT_EQ(DH(g_currentDisplayEnvironment.display), 444u);
  // The blank copy shows only the background colour.
  EXPECT_EQ(ALP(g_blankDisplayEnvironment.pmode), 0u);
  EXPECT_EQ(SLBG(g_blankDisplayEnvironment.pmode), 1u);
  // Null puts the blank environment on the registers; its SLBG bit shows up in PMODE.
  gxPS2Internal_SetHardwareDisplayEnvironment(nullptr);
  EXPECT_EQ(SLBG(platform::ee::Read64(kPMODE)), 1u);
}

TEST_F(DisplayEnvironment, HalfHeightFrameIsShownInBothFields) {
  device->SetDisplayMode(gxPS2DisplayMode_640x224_NTSC);
  gxFrameBufferPS2 frame(640, 224, 32);
  gxGSDisplayEnvironment env = *frame.GetHardwareDisplayEnvironment();
  // With 224 lines there is no neighbouring line to blend in, so circuit 2 works alone. DH + 1 is
  // 448, twice the buffer's height.
  EXPECT_EQ(EN1(env.pmode), 0u);
  EXPECT_EQ(EN2(env.pmode), 1u);
  EXPECT_EQ(ALP(env.pmode), 0u);
  EXPECT_EQ(FFMD(env.smode2), 1u);
  EXPECT_EQ(DH(env.display), 447u);
  gxPS2Internal_SetHardwareDisplayEnvironment(&env);
  EXPECT_EQ(DH(platform::ee::Read64(kDISPLAY2)), 445u);
}

TEST_F(DisplayEnvironment, DisplayScaleSetsTheMagnificationWithinItsRange) {
  device->SetDisplayMode(gxPS2DisplayMode_640x448_NTSC);
  gxFrameBufferPS2 frame(640, 448, 32);
  const struct {
    float scaleX;
    float scaleY;
    std::uint64_t magH;
    std::uint64_t magV;
  } cases[] = {{0.5f, 1.0f, 2, 1}, {100.0f, 9.0f, 16, 4}, {0.01f, 0.0f, 1, 1}};
  // The horizontal scale multiplies the mode's 4 clocks a pixel: 0.5 gives 2, while 100 and 0.01
  // stop at 16 and 1. The vertical one stops at 4 and 1. The upper limits are the largest values
  // that four and two bits can hold as value minus one.
  for (const auto& c : cases) {
    frame.SetDisplayScale(mlVector2D(c.scaleX, c.scaleY));
    gxGSDisplayEnvironment env;
    SetupDisplayEnvironment(&frame, &env, &frame.GetSurfaceInfo());
    EXPECT_EQ(MAGH(env.display) + 1, c.magH) << c.scaleX;
    EXPECT_EQ(MAGV(env.display) + 1, c.magV) << c.scaleY;
  }
  // The offset and the window move the picture and the read position.
  frame.SetDisplayScale(mlVector2D(1.0f, 1.0f));
  frame.SetDisplayOffset(mlVector2D(4.0f, 2.0f));
  frame.SetDisplayWindow(mlVector2D(0.25f, 0.5f), mlVector2D(1.0f, 1.0f));
  gxGSDisplayEnvironment env;
  SetupDisplayEnvironment(&frame, &env, &frame.GetSurfaceInfo());
  // The window starts at 0.25 x 640 = 160 pixels and 0.5 x 448 = 224 lines. Horizontal distances
  // count 4 clocks a pixel, so DX is 638 + 656 = 1294. The remaining 480 pixels make the width,
  // and the read position moves down by the same 224 lines.
  EXPECT_EQ(DX(env.display), 638u + 4 * (4 + 160));
  EXPECT_EQ(DY(env.display), 50u + 2 + 224);
  EXPECT_EQ(DW(env.display) + 1, 480u * 4);
  EXPECT_EQ(DBY(env.dispfb), 224u + 1);
}

TEST_F(DisplayEnvironment, FortyHertzEntriesFollowOnTheNextTwoRefreshes) {
  device->SetDisplayMode(gxPS2DisplayMode_640x448_NTSC);
  gxFrameBufferPS2 frame(640, 448, 32);
  gxRenderScheme scheme;
  device->SetRenderScheme(&scheme);
  g_gxPS2Internal_enableDisplayChangeOnVSync = true;
  gxGSDisplayEnvironment env = *frame.GetHardwareDisplayEnvironment();
  gxPS2Internal_SetHardwareDisplayEnvironment(&env);
  EXPECT_TRUE(platform::ee::InterruptsEnabled());
  EXPECT_EQ(g_vsyncDisplayCounter, 0);
  // Without a scheme of an even field: row 0, so the flip moves DISPLAY2 by 0, the entries by 1 and 1.
  EXPECT_EQ(DY(platform::ee::Read64(kDISPLAY2)), 50u);
  // Both entries are ready as soon as the flip returns; they differ in their blend, 128 and then
  // 0.
  EXPECT_EQ(ALP(g_vsyncDisplayEnvironment[0].pmode), 128u);
  EXPECT_EQ(ALP(g_vsyncDisplayEnvironment[1].pmode), 0u);
  gxPS2Internal_ApplyQueuedDisplayEnvironment();
  EXPECT_EQ(DY(platform::ee::Read64(kDISPLAY2)), 51u);
  EXPECT_EQ(ALP(platform::ee::Read64(kPMODE)), 128u);
  gxPS2Internal_ApplyQueuedDisplayEnvironment();
  EXPECT_EQ(DY(platform::ee::Read64(kDISPLAY2)), 51u);
  EXPECT_EQ(ALP(platform::ee::Read64(kPMODE)), 0u);
  EXPECT_EQ(g_vsyncDisplayCounter, 2);
  // A cleared register shows that a third call writes nothing once the counter stands at 2.
  platform::ee::Write64(kDISPLAY2, 0);
  gxPS2Internal_ApplyQueuedDisplayEnvironment();
  EXPECT_EQ(platform::ee::Read64(kDISPLAY2), 0u);
  // The scheme is a local of this test and the device lives until TearDown, so it is detached
  // before it goes out of scope.
  device->SetRenderScheme(nullptr);
}

TEST_F(DisplayEnvironment, DualFieldBlendingOffTakesItsBlendAndMovesCircuitOneDown) {
  device->SetDisplayMode(gxPS2DisplayMode_640x448_NTSC);
  gxFrameBufferPS2 frame(640, 448, 32);
  g_ps2Internal_disableDisplayBlending = true;
  gxGSDisplayEnvironment env = *frame.GetHardwareDisplayEnvironment();
  gxPS2Internal_SetHardwareDisplayEnvironment(&env);
  EXPECT_EQ(ALP(platform::ee::Read64(kPMODE)), 0u);
  EXPECT_EQ(DY(platform::ee::Read64(kDISPLAY1)), 51u);
}

TEST(DisplayEnvironmentWords, UnalignedDoubleWordsReadLowWordFirst) {
  // The first word is a marker: it would turn up in the result if the read started at the array
  // instead of one word in.
  const std::uint32_t words[3] = {0x11111111, 0x89ABCDEF, 0x01234567};
  EXPECT_EQ(GetDoubleWordFromUnalignedMemory(words + 1), 0x0123456789ABCDEFull);
}

}  // namespace
