/*
 * Checks fog in two layers: the static functions that turn a projection into a table of fog
 * amounts, and the pass that draws with such a table. The table tests read the amounts directly.
 * The pass tests let a gxSceneFog build its table when a pass needs it and compare the device
 * calls recorded between BeginFogPass and EndFogPass with expected text. Both layers read global
 * state, the projection and the GS register shadow, so the fixtures set these first. The last test
 * covers the light that an environment applies.
 */
#include "graphics/scene/GX_SceneFog.h"

#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFogPS2.h"
#include "tests/support/TS_DepthScheme.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Surfaces at fixed places of GS memory, outside any partition.
class TestFrameBuffer : public gxFrameBuffer {
 public:
  TestFrameBuffer(int start, int end) : gxFrameBuffer(640, 448, 32) { SetMemoryRange({start, end}); }
  gxTexture* GetTexture() const override { return nullptr; }
};
class TestDepthBuffer : public gxDepthBuffer {
 public:
  TestDepthBuffer(int start, int end) : gxDepthBuffer(640, 448, 32) { SetMemoryRange({start, end}); }
};

// The top byte of a table entry is how much fog covers the pixel, from 0 for none to 255 for whole
// fog. In the palette the same byte is turned round and says how much of the pixel is kept.
unsigned Amount(unsigned entry) {
  return entry >> 24;
}

// The fog texture's active palette as 0xAARRGGBB entries (alpha kept at half precision by the texture).
std::array<unsigned int, 256> Palette(const gxTexturePS2* texture) {
  std::array<unsigned int, 256> entries{};
  // Alpha loses its lowest bit in the texture: an amount of 0 is inverted to 255 and read back as
  // 254, which is why the tests expect 254 or 0xFE there.
  texture->GetPaletteEntryArray(entries.data());
  return entries;
}

// Entry i stands for the distance 600 / i.
class FogTables : public ::testing::Test {
 protected:
  // The distance of entry i is scale / (256 i - offset). With the scale 256 * 600 and the offset
  // 0, entry 10 lies at 153600 / 2560 = 60 and entry 0 at infinity, so low entries are far and
  // high ones near.
  FogTables() : saved(g_ps2TransformState) { g_ps2TransformState = {256.0f * 600.0f, 0.0f}; }
  ~FogTables() override {
    g_ps2TransformState = saved;
    // These are statics of the class, so a change left by one test would reach the next. The
    // scene's exponential fog further down relies on smoothing being on.
    gxxSceneFog_PS2::s_smoothFogTable = true;
    gxxSceneFog_PS2::s_smoothEntryCount = 50;
  }

  gxPS2TransformState saved;
  unsigned int table[gxxSceneFog_PS2::kTableSize] = {};
};

TEST_F(FogTables, LinearFogRisesFromStartToEnd) {
  gxxSceneFog_PS2::GenerateLinearFog(table, 0xAA102030, 10.0f, 110.0f);
  // (60 - 10) / (110 - 10) = 0.5, and 0.5 * 255 = 127.5 is cut to 127. The 0xAA of the colour
  // argument has no influence: the amount takes its place.
  EXPECT_EQ(Amount(table[10]), 127u);  // distance 60
  EXPECT_EQ(Amount(table[60]), 0u);    // distance 10
  EXPECT_EQ(Amount(table[255]), 0u);   // nearer still
  EXPECT_EQ(Amount(table[5]), 255u);   // distance 120
  EXPECT_EQ(Amount(table[0]), 255u);   // infinitely far
  EXPECT_EQ(table[10] & 0xFFFFFF, 0x102030u);
}

TEST_F(FogTables, LinearFogWithoutDepthIsWholeFromItsStartOn) {
  // Start and end are equal, so end - start is 0 and there is no slope to compute. The result has
  // to be a step: no fog before 60, whole fog from 60 on.
  gxxSceneFog_PS2::GenerateLinearFog(table, 0xAA102030, 60.0f, 60.0f);
  EXPECT_EQ(Amount(table[10]), 255u);  // distance 60, where the fog starts and ends
  EXPECT_EQ(Amount(table[5]), 255u);   // distance 120
  EXPECT_EQ(Amount(table[60]), 0u);    // distance 10
  EXPECT_EQ(Amount(table[0]), 255u);   // infinitely far
}

TEST_F(FogTables, ExponentialFogHonoursFirstEntryMaximumAndSmoothing) {
  gxxSceneFog_PS2::s_smoothFogTable = false;
  // The 1 after the visibility is the first entry to carry fog, so entry 0 comes out as 0, colour
  // included, although it is the farthest.
  gxxSceneFog_PS2::GenerateExponentialFog(table, 0x00FFFFFF, 100.0f, 1, 0.0f, 1.0f);
  EXPECT_EQ(table[0], 0u);
  EXPECT_GT(Amount(table[1]), 250u);  // 600 units at a visibility of 100
  EXPECT_LT(Amount(table[200]), Amount(table[20]));

  gxxSceneFog_PS2::GenerateExponentialFog(table, 0x00FFFFFF, 100.0f, 0, 0.0f, 0.5f);
  // Half of 255 is 127.5, so the bound of 128 holds whichever way the amount is rounded.
  for (unsigned entry : table) EXPECT_LE(Amount(entry), 128u);

  gxxSceneFog_PS2::s_smoothFogTable = true;
  unsigned int unsmoothed[gxxSceneFog_PS2::kTableSize];
  gxxSceneFog_PS2::s_smoothFogTable = false;
  // Same arguments as the smoothed table below. With 50 smoothed entries the fade starts after
  // entry 205 (255 - 50), which is still unchanged, and entry 255 ends without fog. Entry 230 lies
  // between and must have lost some. The short visibility of 10 keeps the fog thick there, about
  // 64% at 600 / 230 = 2.6 units, so the loss shows.
  gxxSceneFog_PS2::GenerateExponentialFog(unsmoothed, 0, 10.0f, 0, 0.0f, 1.0f);
  gxxSceneFog_PS2::s_smoothFogTable = true;
  gxxSceneFog_PS2::GenerateExponentialFog(table, 0, 10.0f, 0, 0.0f, 1.0f);
  EXPECT_EQ(Amount(table[255]), 0u);
  EXPECT_EQ(table[205], unsmoothed[205]);
  EXPECT_LT(Amount(table[230]), Amount(unsmoothed[230]));
}

TEST_F(FogTables, ExponentialSquaredFogSmoothsPastTheZeroCount) {
  gxxSceneFog_PS2::GenerateExponential2Fog(table, 0, 100.0f, 0, 0.0f, 1.0f);
  // 255 - i - 50 <= 0 from entry 205 on.
  EXPECT_EQ(Amount(table[205]), 0u);
  // The smoothing touches the near entries only: the far end, 600 units away at a visibility of
  // 100, must still be almost wholly fogged.
  EXPECT_GT(Amount(table[1]), 250u);
}

TEST_F(FogTables, FastExponentialStaysInsideTheFloats) {
  EXPECT_NEAR(gxxSceneFog_PS2::FastExpNegative(0.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(gxxSceneFog_PS2::FastExpNegative(1.0f), std::exp(-1.0f), 0.03f);
  // Entry 0 can lie at an infinite distance, so huge and infinite arguments must give exactly 0
  // and not a NaN or a wrapped exponent. A huge negative argument must stay finite.
  EXPECT_EQ(gxxSceneFog_PS2::FastExpNegative(1e30f), 0.0f);
  EXPECT_EQ(gxxSceneFog_PS2::FastExpNegative(INFINITY), 0.0f);
  EXPECT_TRUE(std::isfinite(gxxSceneFog_PS2::FastExpNegative(-1e30f)));
}

TEST(ConsoleFog, InstallingATableInvertsTheAmountAndKeepsTheEdgeColour) {
  gxxSceneFog_PS2 fog;
  EXPECT_EQ(fog.GetEdgeColor(), 0xFFFFFFFFu);
  ASSERT_EQ(fog.GetFogTexture()->GetPaletteCount(), 2);
  EXPECT_EQ(Palette(fog.GetFogTexture())[3], 2u << 24);
  unsigned int table[gxxSceneFog_PS2::kTableSize] = {};
  table[255] = 0x40102030;
  table[0] = 0xFF000000;
  fog.SetFogTable(table);
  // The table holds fog, the installed colours hold what is kept, 255 - amount: 0x40 at the
  // nearest entry becomes 0xBF here, 0xFF at entry 0 becomes 0, and the empty entry 1 becomes 255.
  // The edge colour does not go through the palette, so it keeps its odd alpha.
  EXPECT_EQ(fog.GetEdgeColor(), 0xBF102030u);
  EXPECT_EQ(Palette(fog.GetFogTexture())[0], 0u);
  EXPECT_EQ(Palette(fog.GetFogTexture())[1], 0xFE000000u);
}

TEST(ConsoleFog, TextureBufferTakesTheFogImage) {
  gxxSceneFog_PS2 fog;
  TestDepthBuffer depth(0x00100000, 0x00200000);
  fog.SetTextureBuffer(&depth);
  const gxGSMemSlot& slot = fog.GetGSMemSlot(2);
  // GS block addresses count units of 256 bytes: the depth buffer's start 0x00100000 / 0x100 =
  // 0x1000.
  EXPECT_EQ(slot.blockAddress, 0x1000u);
  EXPECT_EQ(slot.format, 27u);
  EXPECT_EQ(slot.image, fog.GetFogTexture()->ImageData(2));
  EXPECT_EQ(slot.image->GetGSMemSlot(), &slot);
}

TEST(SceneFog, SettingsChangeOnlyPastTheirTolerance) {
  gxSceneFog fog;
  EXPECT_EQ(fog.GetVisibility(), 1000.0f);
  EXPECT_EQ(gxSceneFog::ConvertVisibilityToDensity(100.0f), -gxLogFogVisibilityThreshold / 100.0f);
  // The threshold is about -3.912, the natural logarithm of 0.02, so the visibility is the
  // distance at which 2% of the pixel is left.
  EXPECT_NEAR(gxSceneFog::ConvertVisibilityToDensity(100.0f), 0.03912f, 1e-5f);
  const struct {
    void (gxSceneFog::*set)(float);
    float (gxSceneFog::*get)() const;
    float first;
    // Close enough to the first value for the setter to drop it: from a visibility of 1000 a step
    // of 9 is dropped and one of 11 is kept. The minimum transparency takes even a step of 0.0001,
    // so its ignored value is the first one itself.
    float ignored;
    float taken;
  } cases[] = {
      {&gxSceneFog::SetVisibility, &gxSceneFog::GetVisibility, 1000.0f, 1009.0f, 1011.0f},
      {&gxSceneFog::SetFogNearRatio, &gxSceneFog::GetFogNearRatio, 0.1f, 0.1009f, 0.102f},
      {&gxSceneFog::SetMaxTransparency, &gxSceneFog::GetMaxTransparency, 0.5f, 0.504f, 0.51f},
      {&gxSceneFog::SetMinTransparency, &gxSceneFog::GetMinTransparency, 0.5f, 0.5f, 0.5001f},
  };
  for (const auto& c : cases) {
    (fog.*c.set)(c.first);
    fog.UpdateFogTableIfNecessary();
    fog.SetType(gxFogType_Linear);
    fog.SetType(gxFogType_None);
    // Back to type 0 leaves a table to build; mark it built through a real update.
    fog.SetType(gxFogType_Linear);
    fog.UpdateFogTableIfNecessary();
    // Only from a valid table can the ignored value be seen to leave it alone and the taken value
    // to make it stale.
    ASSERT_TRUE(fog.IsTableValid());
    (fog.*c.set)(c.ignored);
    EXPECT_EQ((fog.*c.get)(), c.first);
    EXPECT_TRUE(fog.IsTableValid());
    (fog.*c.set)(c.taken);
    EXPECT_EQ((fog.*c.get)(), c.taken);
    EXPECT_FALSE(fog.IsTableValid());
    fog.SetType(gxFogType_None);
  }
}

class FogPasses : public ::testing::Test {
 protected:
  // The pass puts back the registers' shadowed values: it starts from a cleared shadow, whatever the tests
  // before left there, and leaves the shadow as it found it.
  FogPasses() {
    std::copy(g_ps2GSRegisterArray, g_ps2GSRegisterArray + gxPS2_GSRegisterCount, savedRegisters.begin());
    // The pass restores registers from this array, so zeros here are what let the expected call
    // lists name 0x0 for the restored values.
    std::fill(g_ps2GSRegisterArray, g_ps2GSRegisterArray + gxPS2_GSRegisterCount, 0);
    target.SetDepthBuffer(&depth);
    device.SetRenderTarget(&target);
    g_ps2TransformState = {256.0f * 600.0f, 0.0f};
  }
  ~FogPasses() override {
    g_ps2TransformState = {0.0f, 0.0f};
    std::copy(savedRegisters.begin(), savedRegisters.end(), g_ps2GSRegisterArray);
  }

  std::vector<std::string> Pass(gxSceneFog& fog, int list) {
    device.ClearCalls();
    fog.BeginFogPass(list);
    fog.EndFogPass(list);
    std::vector<std::string> calls;
    for (const std::string& call : device.Calls()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // Queries are left out of the returned list but stay in the device's own, which CallsNamed
      // reads afterwards.
      if (call.rfind("Get", 0) != 0) calls.push_back(call);
    }
    return calls;
  }

  std::array<std::uint64_t, gxPS2_GSRegisterCount> savedRegisters{};
  tsRecordingDevice device;
  // Members are destroyed in reverse order, so the depth buffer outlives the target and the scheme
  // that point to it.
  TestDepthBuffer depth{0x00100000, 0x00200000};
  TestFrameBuffer target{0, 0x00100000};
  tsDepthScheme scheme{&depth};
};

TEST_F(FogPasses, OnlyListsInAFogModeGetAPass) {
  device.renderSchemeAnswer = &scheme;
  gxSceneFog fog;
  fog.SetType(gxFogType_Linear);
  EXPECT_TRUE(Pass(fog, 0).empty());
  // The table is built on demand: a list without a fog mode does not trigger it, even with a fog
  // type set.
  EXPECT_FALSE(fog.IsTableValid());

  fog.SetFogRenderMode(1, gxFogRenderMode_Fog);
  const std::vector<std::string> calls = Pass(fog, 1);
  EXPECT_TRUE(fog.IsTableValid());
  EXPECT_EQ(fog.GetPlatformFog()->GetTextureBuffer(), &depth);
  ASSERT_EQ(device.CallsNamed("RenderRect").size(), 2u);
  // Touch-all-pixels: the second draw is untextured in the edge colour, the nearest entry's.
  char edge[16];
  std::snprintf(edge, sizeof edge, "0x%08x", fog.GetPlatformFog()->GetEdgeColor());
  // Entry 255 is the nearest, 600 / 255 or about 2.35 units away, and has no fog, so its inverted
  // amount gives the alpha 0xFF.
  EXPECT_EQ(fog.GetPlatformFog()->GetEdgeColor(), 0xFF7F7F7Fu);
  EXPECT_NE(device.CallsNamed("RenderRect")[1].find(edge), std::string::npos);
  // The pass's registers, and each restored afterwards in reverse order.
  EXPECT_EQ(device.CallsNamed("SetGSRegister"),
            (std::vector<std::string>{
                "SetGSRegister(0x46, 0x1)", "SetGSRegister(0x49, 0x0)", "SetGSRegister(0x3b, 0x8000000000)",
                "SetGSRegister(0x4a, 0x0)", "SetGSRegister(0x42, 0x1)", "SetGSRegister(0x47, 0x0)",
                "SetGSRegister(0x4a, 0x1)", "SetGSRegister(0x3f, 0x0)", "SetGSRegister(0x44, 0x5342170642530617)",
                "SetGSRegister(0x4a, 0x0)", "SetGSRegister(0x47, 0x4000)", "SetGSRegister(0x44, 0x0)",
                "SetGSRegister(0x47, 0x0)", "SetGSRegister(0x42, 0x0)", "SetGSRegister(0x4a, 0x0)",
                "SetGSRegister(0x3b, 0x0)", "SetGSRegister(0x49, 0x0)", "SetGSRegister(0x46, 0x0)"}));
  EXPECT_EQ(calls.back(), "SetRenderState(4, 0)");
}

// In a display of motion context 1 the pass first writes the frame's alpha with an untextured rectangle,
// with its own registers and write mask, then goes on with the fog texture and the pass's registers.
TEST_F(FogPasses, MotionContextOneFirstDrawsTheAlphaRectangle) {
  device.renderSchemeAnswer = &scheme;
  gxSceneFog fog;
  fog.SetType(gxFogType_Linear);
  fog.SetFogRenderMode(1, gxFogRenderMode_Fog);
  // What the pass does between flushing the texture cache and the fog texture's draw.
  const auto beforeFogDraw = [&](int context) {
    gxSceneDisplay display;
    display.SetMotionContext(context);
    g_currentSceneDisplay = &display;
    const std::vector<std::string> calls = Pass(fog, 1);
    // The display is local to this lambda, so the global pointer has to be cleared before it goes
    // out of scope.
    g_currentSceneDisplay = nullptr;
    const auto flush = std::find(calls.begin(), calls.end(), "SetGSRegister(0x3f, 0x0)");
    const auto dither = std::find(calls.begin(), calls.end(), "SetGSRegister(0x44, 0x5342170642530617)");
    EXPECT_LT(flush, dither);
    // The range excludes both marker calls. If they are missing or in the wrong order, an empty
    // list is returned, since copying that range would be undefined.
    return flush < dither ? std::vector<std::string>(flush + 1, dither) : std::vector<std::string>{};
  };
  const std::string fogTexture =
      "SetTexture(0, " + tsRecordingDevice::Pointer(fog.GetPlatformFog()->GetFogTexture()) + ")";
  const std::vector<std::string> rectangle = {"SetGSRegister(0x42, 0xa9)",     // ALPHA_1
                                              "SetGSRegister(0x4a, 0x0)",      // FBA_1
                                              "SetGSRegister(0x47, 0x31000)",  // TEST_1
                                              "RenderRect({0, 0, 0x3f000000, 0, 0}, {640, 448, 0x3f000000, 1, 1})",
                                              // The pass's own values again.
                                              "SetGSRegister(0x47, 0x0)", "SetGSRegister(0x4a, 0x1)",
                                              "SetGSRegister(0x42, 0x1)"};

  // Render state 15 holds the pass's -1: the alpha byte alone for the rectangle, then -1 again.
  device.renderStateAnswer = -1;
  // -16777216 is 0xFF000000 as a signed int, the mask that lets only alpha be written.
  std::vector<std::string> expected = {"SetTexture(0, 0x0)", "SetRenderState(15, -16777216)"};
  expected.insert(expected.end(), rectangle.begin(), rectangle.end());
  expected.insert(expected.end(), {"SetRenderState(15, -1)", fogTexture});
  EXPECT_EQ(beforeFogDraw(1), expected);
  // Already the alpha byte: left alone.
  device.renderStateAnswer = static_cast<int>(0xFF000000u);
  expected = {"SetTexture(0, 0x0)"};
  expected.insert(expected.end(), rectangle.begin(), rectangle.end());
  expected.push_back(fogTexture);
  EXPECT_EQ(beforeFogDraw(1), expected);
  // Other contexts, and none, go straight to the fog texture's draw.
  device.renderStateAnswer = -1;
  for (const int context : {0, 2, -1}) EXPECT_TRUE(beforeFogDraw(context).empty()) << context;
  // Counts the last pass alone, since Pass clears the calls first: the fog texture's draw and the
  // edge colour's, with no alpha rectangle.
  EXPECT_EQ(device.CallsNamed("RenderRect").size(), 2u);
}

TEST_F(FogPasses, AlphaModeRaisesTheAlphaRegisterEvenWithoutFog) {
  device.renderSchemeAnswer = &scheme;
  gxSceneFog fog;
  fog.SetFogRenderMode(2, gxFogRenderMode_FogWithAlpha);
  // No fog type is set, so nothing is drawn. The end of the pass leaves the mask at 16777215, or
  // 0x00FFFFFF, which shuts alpha writes off again.
  EXPECT_EQ(Pass(fog, 2), (std::vector<std::string>{"SetGSRegister(0x4a, 0x1)", "SetRenderState(15, -1)",
                                                    "SetGSRegister(0x4a, 0x0)", "SetRenderState(15, 16777215)"}));
}

TEST_F(FogPasses, NoDepthBufferNoPass) {
  gxSceneFog fog;
  fog.SetType(gxFogType_Exponential);
  fog.SetFogRenderMode(0, gxFogRenderMode_Fog);
  // The fixture's target does have a depth buffer, but no render scheme is answered here: the pass
  // takes its depth buffer from the scheme.
  EXPECT_TRUE(Pass(fog, 0).empty());
}

TEST_F(FogPasses, ExponentialFogOfTheSceneFogsTheDistance) {
  device.renderSchemeAnswer = &scheme;
  gxSceneFog fog;
  fog.SetType(gxFogType_Exponential);
  fog.SetVisibility(100.0f);
  fog.SetFogRenderMode(0, gxFogRenderMode_Fog);
  Pass(fog, 0);
  // Entry 1 is 600 units away: the palette keeps almost none of the pixel there.
  EXPECT_LT(Amount(Palette(fog.GetPlatformFog()->GetFogTexture())[1]), 5u);
  // Smoothing takes the fog off the nearest entry. Without it, 2.35 units at this visibility would
  // give an amount of about 22, and the palette would hold less than 254.
  EXPECT_EQ(Amount(Palette(fog.GetPlatformFog()->GetFogTexture())[255]), 254u);
}

TEST(SceneEnvironment, AppliesTheLightAsRenderState) {
  tsRecordingDevice device;
  gxSceneEnvironment environment;
  environment.GetLighting()->SetLightState(mlVector3D(1, 0, 0), gxColor(1.0f, 0.5f, 0.0f, 1.0f), 0.5f, 0.75f);
  // Making the fog texture asks which stages hold it.
  device.ClearCalls();
  // Worked through: red 1.0 * 0.5 * 255 = 127.5 gives 0x7F, green 0.5 * 0.5 * 255 = 63.75 gives
  // 0x3F, and alpha in the top byte is scaled like the colours.
  environment.ApplyRenderState();
  // 0x7F7F3F00: every component times the ambient scale, then truncated.
  EXPECT_EQ(device.Calls(),
            (std::vector<std::string>{"SetRenderState(9, 2139045632)", "SetRenderValue(5, 0.5)",
                                      "SetRenderValue(6, 0.75)", "SetLight(0, 2)", "SetLightEnabled(0, 1)"}));
}

}  // namespace
