// The grass, drift and rectangular-prism shaders: scatter tables, the drift phase, their contexts and the
// prisms' lit face colours.
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_ScatterContext.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_Drift.h"
#include "graphics/device/GX_Shader_Grass.h"
#include "graphics/device/GX_Shader_RectPrism.h"
#include "graphics/device/GX_SimulationFrameCounter.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "tests/support/TS_ShaderContext.h"
#include "tests/support/TS_ShaderFamilyState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

namespace ctx = platform::vu::context;

using Sent = ts::SentContext;

Sent Load(gxShader& shader) {
  return ts::LoadShaderContext(shader);
}

// Reads a word of a quadword as an integer, for tags, register data and counts that are not
// floats.
std::uint32_t Word(const Sent& sent, std::uint32_t qw, int word) {
  return sent.Word(qw, word);
}

// The frame counter, drift phase, prism parameters and world matrix are globals, so TearDown puts
// them back for later tests. The saved member is constructed before the test body and destroyed
// after TearDown.
class ScatterShaders : public ::testing::Test {
 protected:
  void TearDown() override {
    g_gmHackSimulationFrameCounter = 0;
    gxDrift_timeOffset = 0.0f;
    gxDrift_lastGameTime = 0;
    g_rectPrism_Parameters = {{0.0f, 0.0f, 0.0f, 0.0f}, {0, 0, 0, 128}, 0, {0, 0, 0}};
    g_worldToCamera = mlMatrix4x4Identity;
  }

  ts::SavedShaderFamilyState saved;
};

TEST_F(ScatterShaders, ScatterTablesHoldSixtyFourDistinctPointsInsideTheTriangle) {
  // Constructing a shader fills its static table, so both shaders are made before the tables are
  // read.
  gxShader_Grass grass;
  gxShader_Drift drift;
  const mlVector2D* tables[] = {gxShader_Grass::GetScatterTable(), gxShader_Drift::GetScatterTable()};
  std::set<std::pair<float, float>> points;
  for (int j = 0; j < gxScatterTable_size; ++j) {
    EXPECT_EQ(tables[0][j].x, tables[1][j].x) << j;
    EXPECT_EQ(tables[0][j].y, tables[1][j].y) << j;
    // Odd entries store u as the difference from the entry before.
    const float u = j % 2 == 0 ? tables[0][j].x : tables[0][j].x + tables[0][j - 1].x;
    const float v = tables[0][j].y;
    // With u and v at least 0 and their sum at most 1, the point lies in the triangle. The check
    // needs the rebuilt u: an odd entry of -0.2 after an even one of 0.5 stands for 0.3, so stored
    // values can be negative.
    EXPECT_GE(u, 0.0f) << j;
    EXPECT_GE(v, 0.0f) << j;
    EXPECT_LE(u + v, 1.0f) << j;
    points.insert({u, v});
  }
  // The set drops duplicates, so a size of 64 means that no two points coincide.
  EXPECT_EQ(points.size(), 64u);
  // A second instance (the game's duplicate) rebuilds the same table.
  const mlVector2D first = tables[0][1];
  gxShader_Grass again;
  EXPECT_EQ(gxShader_Grass::GetScatterTable()[1].x, first.x);
}

TEST_F(ScatterShaders, DriftPhaseAdvancesOncePerSimulationFrameAndWraps) {
  gxShader_Drift drift;
  // The phase moves by 0.07 and wraps at 1: 0.98 + 0.07 = 1.05 becomes 0.05. The second load finds
  // counter 6 already recorded in gxDrift_lastGameTime and adds nothing, so several loads in a
  // frame share one phase. Counter 7 then gives 0.05 + 0.07 = 0.12.
  gxDrift_timeOffset = 0.98f;
  gxDrift_lastGameTime = 5;
  g_gmHackSimulationFrameCounter = 6;
  const Sent first = Load(drift);
  EXPECT_NEAR(gxDrift_timeOffset, 0.05f, 1e-5f);
  EXPECT_NEAR(first.floats[4 * ctx::kScatterParameters], 0.05f, 1e-5f);
  Load(drift);
  EXPECT_NEAR(gxDrift_timeOffset, 0.05f, 1e-5f);
  g_gmHackSimulationFrameCounter = 7;
  Load(drift);
  EXPECT_NEAR(gxDrift_timeOffset, 0.12f, 1e-5f);
  EXPECT_EQ(gxDrift_lastGameTime, 7);
}

TEST_F(ScatterShaders, ScatterContextsCarryScalesMatricesBlocksTagsAndParameters) {
  // The context carries the inverse of this scale and offset. Scales 4, -2 and 8 become 0.25, -0.5
  // and 0.125; offsets 100, 200 and 400 become -100 / 4 = -25, -200 / -2 = 100 and -400 / 8 = -50.
  g_ps2ProjectionMatrices.clipToScreen = mlMatrix4x4(mlVector4D(4, 0, 0, 0), mlVector4D(0, -2, 0, 0),
                                                     mlVector4D(0, 0, 8, 0), mlVector4D(100, 200, 400, 1));
  g_ps2ProjectionMatrices.camera1ViewToScreen = mlMatrix4x4Identity;
  g_modelToCamera = mlMatrix4x4Identity;
  g_modelToCamera.row3 = mlVector4D(1, 2, 3, 1);
  g_secondFieldModelToScreen = mlMatrix4x4Identity;
  g_cameraToScreen = mlMatrix4x4Identity;
  g_cameraToScreen.row0.x = 10.0f;
  g_cameraToScreen.row1.y = -20.0f;
  // The source gets a change bit and the change mask starts at 0, so SetParameters must report
  // exactly this bit. The bit is cleared again after the check because the source is global.
  g_grassDensitySource.SetChangeBit(1u << 4);
  g_shaderSourceChanges = 0;
  gxShader_Grass::SetParameters(mlVector2D(2.0f, 3.0f), 7.0f, 4.0f, 0.5f, 6.0f);
  EXPECT_EQ(g_shaderSourceChanges, 1u << 4);
  g_grassDensitySource.SetChangeBit(0);
  gxShader_Grass grass;
  const Sent sent = Load(grass);
  // The 64 points take 32 quadwords, 24 to 55, after 24 quadwords of scales, matrices, tags and
  // parameters.
  ASSERT_EQ(sent.floats.size(), 56u * 4);
  // Pairs of float index and value; the index divided by 4 is the quadword. The last four show
  // that the arguments 7, 4, 0.5 and 6 are sent in the order 4, 0.5, 7, 6.
  const float expected[][2] = {
      {0, 0.25f},  {1, -0.5f}, {2, 0.125f}, {3, 1.0f},  {4, -25.0f}, {5, 100.0f}, {6, -50.0f}, {8, -20.0f},
      {9, -60.0f},              // sprite size: -2 x 10, 3 x -20
      {24, 11.0f}, {25, 2.0f},  // first matrix translation, x shifted by 10
      {40, 10.0f},              // second-field matrix translation shifted the same way
      {60, 0.5f},  {61, 0.5f}, {62, 1.0f},  {84, 0.5f}, {92, 4.0f},  {93, 0.5f},  {94, 7.0f},  {95, 6.0f},
  };
  for (const auto& e : expected) EXPECT_FLOAT_EQ(sent.floats[static_cast<int>(e[0])], e[1]) << e[0];
  // Both blocks open with a GIF tag for two address-and-data writes, the first of which sets
  // SCANMSK (0x22): 3 in quadword 12 masks odd lines, 2 in quadword 18 even ones. The next tags
  // set PRIM 0x56, a textured, blended sprite, for one loop of ST and then 8 loops of four
  // registers. 0x8008 is the same loop count with bit 15, end of packet, which has to be set in
  // the last tag alone.
  const struct {
    std::uint32_t qw;
    std::uint32_t w0, w1, w2;
  } words[] = {{11, 2, 0x10000000, 0xE}, {12, 3, 0, 0x22}, {14, 1, 0x102B4000, 2}, {16, 8, 0x402B4000, 0x4124},
               {17, 2, 0x10000000, 0xE}, {18, 2, 0, 0x22}, {20, 1, 0x102B4000, 2}, {22, 0x8008, 0x402B4000, 0x4124}};
  for (const auto& w : words) {
    EXPECT_EQ(Word(sent, w.qw, 0), w.w0) << w.qw;
    EXPECT_EQ(Word(sent, w.qw, 1), w.w1) << w.qw;
    EXPECT_EQ(Word(sent, w.qw, 2), w.w2) << w.qw;
  }
  // The points, two per quadword.
  const mlVector2D* table = gxShader_Grass::GetScatterTable();
  EXPECT_FLOAT_EQ(sent.floats[4 * ctx::kGrassPoints + 2], table[1].x);
  EXPECT_FLOAT_EQ(sent.floats[4 * 55 + 3], table[63].y);
}

// The face colours the documented lights give with world and model in the same space.
TEST_F(ScatterShaders, PrismFacesTakeTheLightsFacingThemAndClampAtOne) {
  const float positions[3][3] = {
      {0.5423f, -1.5825f, 2.5248f}, {-1.7877f, 0.8723f, -0.3771f}, {1.5825f, 0.6643f, 0.2065f}};
  const float colours[3][3] = {{1.0f, 0.95f, 0.9f}, {0.272f, 0.291f, 0.411f}, {0.6933f, 0.5778f, 0.5224f}};
  float d[3][3];
  // A light's direction is its position negated and normalised, so it points from the light
  // towards the origin.
  for (int i = 0; i < 3; ++i) {
    const float n = std::sqrt(positions[i][0] * positions[i][0] + positions[i][1] * positions[i][1] +
                              positions[i][2] * positions[i][2]);
    for (int k = 0; k < 3; ++k) d[i][k] = -positions[i][k] / n;
  }
  // Light 1 points up the model's z: it lights no face in modes 0 and 1.
  ASSERT_GT(d[1][2], 0.0f);
  // Works out the expected colour apart from the shader: 0.2 ambient plus the lights that face the
  // axis, clamped at 1. With the test on, a light counts only if its z direction is negative. For
  // axis 1 and sign +1, light 0 alone contributes, with 1.5825 / 3.0287 = 0.52, so red is 0.2 +
  // 0.52 * 1.0 = 0.72.
  const auto colour = [&](int axis, float sign, bool test) {
    std::vector<float> c(3, 0.2f);
    for (int i = 0; i < 3; ++i) {
      const float intensity = (!test || d[i][2] < 0.0f) ? std::max(sign * d[i][axis], 0.0f) : 0.0f;
      for (int k = 0; k < 3; ++k) c[k] += intensity * colours[i][k];
    }
    for (float& v : c) v = std::min(v, 1.0f);
    return c;
  };
  gxShader_RectPrism prism;
  g_modelToCamera = mlMatrix4x4Identity;
  // The order of the rows matters. The first load of the prism sends the full 17 quadwords to
  // address 60; the next two reload the same shader and send just the two colours, straight to
  // their place in the context.
  const struct {
    int mode;
    std::vector<float> a, b;
    std::size_t quadwords;
  } cases[] = {
      {0, colour(1, 1.0f, true), colour(1, -1.0f, true), 17},
      {1, colour(0, 1.0f, true), colour(0, -1.0f, true), 2},
      {2, colour(2, -1.0f, false), {0.0f, 0.0f, 0.0f}, 2},
  };
  for (const auto& c : cases) {
    g_rectPrism_Parameters.faceMode = c.mode;
    const Sent sent = Load(prism);
    ASSERT_EQ(sent.floats.size(), 4 * c.quadwords) << c.mode;
    // In a short load the colours come first, so their index is 0 instead of kPrismColourA.
    const std::uint32_t base = c.quadwords == 17 ? ctx::kPrismColourA : 0;
    EXPECT_EQ(sent.address, c.quadwords == 17 ? 60u : 60u + ctx::kPrismColourA) << c.mode;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(sent.floats[4 * base + k], c.a[k], 1e-5f) << c.mode << " A " << k;
      EXPECT_NEAR(sent.floats[4 * (base + 1) + k], c.b[k], 1e-5f) << c.mode << " B " << k;
    }
    // The face mode travels as an integer in the fourth word of colour A, beside the three float
    // channels.
    EXPECT_EQ(Word(sent, base, 3), static_cast<std::uint32_t>(c.mode));
  }
  // Mode 2 lights the top past 1.0 in every channel; mode 0's -y face would take light 1 without its test.
  EXPECT_EQ(cases[2].a, std::vector<float>({1.0f, 1.0f, 1.0f}));
}

TEST_F(ScatterShaders, PrismFullLoadCarriesTheCameraInModelSpaceAndTheParameterWords) {
  gxShader_RectPrism prism;
  // Model scaled by 2 and 10 units in front of the camera: the camera sits at model z = -5.
  g_modelToCamera =
      mlMatrix4x4(mlVector4D(2, 0, 0, 0), mlVector4D(0, 2, 0, 0), mlVector4D(0, 0, 2, 0), mlVector4D(0, 0, 10, 1));
  // The first four values are sent as floats and the next four as integers, so the checks read
  // them through floats and Word respectively.
  g_rectPrism_Parameters = {{1.5f, 2.5f, 3.5f, 4.5f}, {1, 2, 3, 128}, 0, {0, 0, 0}};
  const Sent sent = Load(prism);
  ASSERT_EQ(sent.floats.size(), 17u * 4);
  const float* camera = &sent.floats[4 * ctx::kPrismCameraPosition];
  EXPECT_FLOAT_EQ(camera[0], 0.0f);
  EXPECT_FLOAT_EQ(camera[2], -5.0f);
  EXPECT_FLOAT_EQ(sent.floats[4 * ctx::kPrismParameters + 3], 4.5f);
  EXPECT_EQ(Word(sent, ctx::kPrismWords, 0), 1u);
  EXPECT_EQ(Word(sent, ctx::kPrismWords, 3), 128u);
  // The quadword after each block's tag holds 3 and then 2, the same pair of values as in the
  // scatter contexts.
  EXPECT_EQ(Word(sent, ctx::kPrismFirstBlock + 1, 0), 3u);
  EXPECT_EQ(Word(sent, ctx::kPrismSecondBlock + 1, 0), 2u);
}

}  // namespace
