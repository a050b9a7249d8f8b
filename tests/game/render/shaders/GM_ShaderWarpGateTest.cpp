// The warp gate's shader object: the rows it sends from the two water harmonics and the texture transform the
// gate's render behaviour writes, and the same screen map as the translucent water's over a manager's
// projection.
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_Shader_TranslucentWater.h"
#include "game/render/shaders/GM_Shader_WarpGate.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "tests/support/TS_ShaderContext.h"
#include "tests/support/TS_ShaderFamilyState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Loads the shader's context afresh on each call, so the row reflects the globals and context
// sources as they stand at that moment. Row r is floats 4r to 4r + 3; row 7, for instance, is
// floats 28 to 31 and needs at least 32 of them. A shorter context gives an empty vector, so
// callers check for size 4 before indexing.
std::vector<float> WarpGateRow(gxShader& shader, int r) {
  const std::vector<float> floats = ts::LoadShaderContext(shader).floats;
  if (floats.size() < static_cast<std::size_t>(4 * (r + 1))) return {};
  return std::vector<float>(floats.begin() + 4 * r, floats.begin() + 4 * (r + 1));
}

class WarpGateShaderRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The context sources are global, so they are reset both before and after each test to keep
    // one test's harmonics out of the next.
    gmShaderContextSource::ResetDefaults();
    g_modelToCamera = mlMatrix4x4Identity;
    savedTexture = g_textureTransform;
  }
  void TearDown() override {
    gmShaderContextSource::ResetDefaults();
    g_textureTransform = savedTexture;
  }
  ts::SavedShaderFamilyState saved;
  mlMatrix4x4 savedTexture;
};

TEST_F(WarpGateShaderRows, TheHarmonicsAndTheTextureTranslationFillTheirRows) {
  // The references point at the sources' own data, so writing through them sets what the shader
  // reads when its context is loaded.
  gmWaterHarmonic& h1 = *gmShaderContextSource::WaterHarmonic1.GetData();
  gmWaterHarmonic& h2 = *gmShaderContextSource::WaterHarmonic2.GetData();
  h1 = gmWaterHarmonic{};
  h2 = gmWaterHarmonic{};
  h1.values[gmWaterHarmonic::kDirectionX] = 0.6f;
  h1.values[gmWaterHarmonic::kDirectionY] = 0.8f;
  h1.values[gmWaterHarmonic::kAmplitude] = 1.5f;
  h1.values[gmWaterHarmonic::kFrequency] = 2.0f;
  h1.values[gmWaterHarmonic::kPhase] = 0.25f;
  h2.values[gmWaterHarmonic::kDirectionX] = -1.0f;
  h2.values[gmWaterHarmonic::kDirectionY] = 0.0f;
  h2.values[gmWaterHarmonic::kAmplitude] = 0.5f;
  h2.values[gmWaterHarmonic::kFrequency] = 3.0f;
  h2.values[gmWaterHarmonic::kPhase] = 0.75f;
  g_textureTransform = mlMatrix4x4Identity;
  g_textureTransform.row3.x = 0.125f;
  g_textureTransform.row3.y = -0.5f;
  gmShader_WarpGate gate;
  // Row 4 carries both frequencies, in its second and fourth places. Rows 5 and 6 carry direction,
  // amplitude and phase, one harmonic each, and row 7 the texture translation. The nonzero inputs
  // all differ, so a swapped value shows up.
  const struct {
    int row;
    std::vector<float> expected;
  } rows[] = {{4, {0.0f, 2.0f, 0.0f, 3.0f}},
              {5, {0.6f, 0.8f, 1.5f, 0.25f}},
              {6, {-1.0f, 0.0f, 0.5f, 0.75f}},
              {7, {0.125f, -0.5f, 0.0f, 0.0f}}};
  for (const auto& r : rows) {
    const std::vector<float> got = WarpGateRow(gate, r.row);
    ASSERT_EQ(got.size(), 4u) << r.row;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], r.expected[k], 1e-6f) << r.row << " " << k;
  }
}

TEST_F(WarpGateShaderRows, TheScreenMapIsTheTranslucentWatersOverTheManagersProjection) {
  // The projection belongs to the manager's instance, so the manager must be started before it is
  // written.
  gmCreatureEffectsManager::Startup();
  gmCreatureEffectsManager::s_instance->GetScreenProjection() =
      mlMatrix4x4(mlVector4D(2, 0, 0, 0), mlVector4D(0, 3, 0, 0), mlVector4D(0, 0, 4, 0), mlVector4D(5, 6, 7, 1));
  // A nonzero translation here, with a different scale on each axis above, keeps a mixed-up axis
  // from passing unnoticed.
  g_modelToCamera.row3 = mlVector4D(1, -2, 3, 1);
  gmShader_WarpGate gate;
  gmShader_TranslucentWater water;
  // Rows 0 to 3 hold the screen map. The two shaders are compared with each other, not with fixed
  // numbers, so the check after the loop makes sure the map is not simply zero in both.
  for (int r = 0; r < 4; ++r) {
    const std::vector<float> a = WarpGateRow(gate, r), b = WarpGateRow(water, r);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[k], b[k], 1e-5f) << r << " " << k;
  }
  EXPECT_NE(WarpGateRow(gate, 3)[0], 0.0f) << "the projection's translation reaches the map";
  // The fixture does not stop this manager, so the test that started it does.
  gmCreatureEffectsManager::Shutdown();
}

}  // namespace
