// The game's material shaders: the context rows each uploads from its sources and globals, the named sources'
// defaults, and the screen projection of the texture-projection shader.
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderRows.h"
#include "game/render/shadows/GM_Shader_BetwixtProjectedShadow.h"
#include "game/render/shaders/GM_Shader_Chrome.h"
#include "game/render/shaders/GM_Shader_Crystal.h"
#include "game/render/shaders/GM_Shader_FlowingWater.h"
#include "game/render/shaders/GM_Shader_HeatHaze.h"
#include "game/render/shaders/GM_Shader_Ice.h"
#include "game/render/shaders/GM_Shader_MonochromeHighlight.h"
#include "game/render/shaders/GM_Shader_MotionBlur.h"
#include "game/render/shaders/GM_Shader_Reflection.h"
#include "game/render/shaders/GM_Shader_ShieldImpact.h"
#include "game/render/textures/GM_TextureProjection.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/scene/GX_Camera.h"
#include "tests/support/TS_ShaderContext.h"
#include "tests/support/TS_ShaderFamilyState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Loads shaders' contexts and compares single rows of four floats with values worked out by hand.
// A test writes the globals and named sources first and then calls Row, which loads the shader
// again on each call, so one shader object can be checked under several inputs. ExpectRow compares
// the row within 1e-5. The inputs are process-wide, so SetUp starts from the default sources, an
// identity model-to-camera matrix and no change bits, and TearDown puts the defaults and the light
// state back. The two tests at the end check the defaults and the screen projection without the
// fixture.
class MaterialShaderRows : public ::testing::Test {
 protected:
  void SetUp() override {
    gmShaderContextSource::ResetDefaults();
    g_modelToCamera = mlMatrix4x4Identity;
    g_shaderSourceChanges = 0;
  }
  void TearDown() override {
    gmShaderContextSource::ResetDefaults();
    g_lightState = savedLight;
  }

  // Row r of what the shader sent.
  static std::vector<float> Row(gxShader& shader, int r) {
    const std::vector<float> floats = ts::LoadShaderContext(shader).floats;
    EXPECT_GE(floats.size(), static_cast<std::size_t>(4 * (r + 1)));
    // An ASSERT cannot be used in a function that returns a value, so a short context is reported
    // above and an empty row is returned. ExpectRow then stops on its size check before it indexes
    // anything.
    if (floats.size() < static_cast<std::size_t>(4 * (r + 1))) return {};
    return std::vector<float>(floats.begin() + 4 * r, floats.begin() + 4 * (r + 1));
  }

  static void ExpectRow(const std::vector<float>& row, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(row.size(), 4u) << what;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(row[k], expected[k], 1e-5f) << what << " " << k;
  }

  ts::SavedShaderFamilyState saved;
  // Copied when the fixture is constructed, which is before SetUp and the test body run, so it
  // holds the light state from before the test.
  gxPS2Internal_LightState savedLight = g_lightState;
};

TEST_F(MaterialShaderRows, TheMotionTrailIsAFifteenthOfTheMotionAgainstItNoLongerThanTheMaximum) {
  const struct {
    mlVector3D motion;
    std::vector<float> row;
  } cases[] = {
      {mlVector3D(45.0f, 0.0f, 0.0f), {-2.0f, 0.0f, 0.0f, 1.0f}},
      {mlVector3D(0.0f, 28.5f, 0.0f), {0.0f, -1.9f, 0.0f, 1.0f}},
      {mlVector3D(0.0f, -27.0f, 36.0f), {0.0f, 1.2f, -1.6f, 1.0f}},  // length 45, clamped to 2
  };
  // Motion 45 over 15 is 3, cut to 2 and negated. Motion 28.5 gives 1.9, just under the maximum,
  // so it stays. In the third case the direction (0, -0.6, 0.8) times -2 gives (0, 1.2, -1.6), so
  // the cut shortens the trail without turning it.
  gmShader_MotionBlur shader;
  for (const auto& c : cases) {
    s_gmMotionBlur_Vector = c.motion;
    ExpectRow(Row(shader, 0), c.row, "trail");
  }
  // The model's own frame turns it: a model turned a quarter about z sees the trail along its -y.
  g_modelToCamera = mlMatrix4x4(mlVector4D(0, 1, 0, 0), mlVector4D(-1, 0, 0, 0), mlVector4D(0, 0, 1, 0),
                                mlVector4D(5, 6, 7, 1));
  // Motion 15 along x gives a trail of (-1, 0, 0). The matrix sends the model's y axis to (-1, 0,
  // 0), so in the model's frame the row is (0, 1, 0). The translation (5, 6, 7) plays no part,
  // since the trail is a direction.
  s_gmMotionBlur_Vector = mlVector3D(15.0f, 0.0f, 0.0f);
  ExpectRow(Row(shader, 0), {0.0f, 1.0f, 0.0f, 1.0f}, "turned");
  s_gmMotionBlur_StartColor = gxColor(0.5f, 0.25f, 1.0f, 0.75f);
  ExpectRow(Row(shader, 1), {64.0f, 32.0f, 128.0f, 96.0f}, "start colour x 128, red first");
}

TEST_F(MaterialShaderRows, AModelScaledByTwoGivesTheEyeOverTheSquaredScale) {
  g_modelToCamera = mlMatrix4x4(mlVector4D(2, 0, 0, 0), mlVector4D(0, 2, 0, 0), mlVector4D(0, 0, 2, 0),
                                mlVector4D(2, 4, 6, 1));
  // The eye in model space is -(2, 4, 6) through the scaled rows: (-4, -8, -12); over 4.
  const std::vector<float> eye = {-1.0f, -2.0f, -3.0f, 0.25f};
  // The fourth value is the reciprocal of the squared scale, 1 / 4, and the first three have
  // already been multiplied by it. The reflection shader sends the same four values in row 4
  // instead of row 0.
  gmShader_MonochromeHighlight specular;
  ExpectRow(Row(specular, 0), eye, "monochrome specular row 0");
  gmShader_Reflection reflection;
  ExpectRow(Row(reflection, 4), eye, "reflection row 4");
  // Specular power 8 and intensity 1.5 as the program reads them.
  ExpectRow(Row(specular, 4), {1065353216.0f * -7.0f, 8.0f, 0.0f, 192.0f}, "power row");
}

TEST_F(MaterialShaderRows, TheLightComesIntoModelSpaceAndIsStoredForLaterShaders) {
  // Length 3 on purpose: the rows below hold unit directions, so the shader has to normalise. The
  // matrix sends the model's x axis to camera z, which makes this light (1, 0, 0) in model space.
  g_lightState.cameraDirection = mlVector4D(0.0f, 0.0f, 3.0f, 0.0f);
  g_lightState.lightScale = 0.7f;
  g_lightState.ambientScale = 0.2f;
  g_modelToCamera = mlMatrix4x4(mlVector4D(0, 0, 1, 0), mlVector4D(0, 1, 0, 0), mlVector4D(-1, 0, 0, 0),
                                mlVector4D(0, 0, 0, 1));
  // Gives the two light sources a bit each, so that a load that stores a new model-space light can
  // be seen in g_shaderSourceChanges.
  g_materialStateSource_lightState.SetChangeBit(1u << 4);
  g_materialStateSource_refl_lightState.SetChangeBit(1u << 5);
  gmShader_MonochromeHighlight specular;
  ExpectRow(Row(specular, 1), {1.0f, 0.0f, 0.0f, 0.7f}, "light and intensity");
  ExpectRow(Row(specular, 5), {-1.0f, 0.0f, 0.0f, 0.2f}, "back light and ambient");
  EXPECT_FLOAT_EQ(g_lightState.modelDirection.x, 1.0f);
  EXPECT_EQ(g_shaderSourceChanges & (1u << 4), 1u << 4);
  // Cleared so that the bits seen next come from the reflection shader alone. It marks both
  // sources, bits 4 and 5, which together are 0x30.
  g_shaderSourceChanges = 0;
  gmShader_Reflection reflection;
  ts::LoadShaderContext(reflection);
  EXPECT_EQ(g_shaderSourceChanges & 0x30u, 0x30u);
  // The sources are globals, so the bits are withdrawn here or later tests would go on collecting
  // them.
  g_materialStateSource_lightState.SetChangeBit(0);
  g_materialStateSource_refl_lightState.SetChangeBit(0);
  g_lightState = savedLight;
}

TEST_F(MaterialShaderRows, HazeFadesInWithTheSquaredDistanceOfItsProjectedOrigin) {
  g_materialState = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gmShader_HeatHaze shader;
  const struct {
    float w;
    float alpha;
  } cases[] = {{20.0f, 128.0f}, {40.0f, 128.0f}, {10.0f, 32.0f}, {0.0f, 0.0f}};
  for (const auto& c : cases) {
    g_modelToCamera = mlMatrix4x4Identity;
    // The model's origin picks up just this row, so its w is the distance. The alpha is 128 x w x
    // w x 0.0025, held at 128: 10 gives 32, 20 gives exactly 128, and 40 stays at 128.
    g_modelToCamera.row3 = mlVector4D(0.0f, 0.0f, 0.0f, c.w);
    EXPECT_NEAR(Row(shader, 7)[3], c.alpha, 1e-4f) << c.w;
  }
  // One value is changed in each harmonic to show where it lands: the second harmonic's amplitude
  // is the third float of row 4, and the first harmonic's phase is the last float of row 5.
  g_gmHazeHarmonic2.values[gmWaterHarmonic::kAmplitude] = 3.0f;
  g_gmHazeHarmonic1.values[gmWaterHarmonic::kPhase] = 0.5f;
  ExpectRow(Row(shader, 4), {1.0f, 1.0f, 3.0f, 1.0f}, "amplitudes and frequencies");
  ExpectRow(Row(shader, 5), {0.0f, 1.0f, 0.0f, 0.5f}, "direction and phase");
}

TEST_F(MaterialShaderRows, FixedValuesKeptAsTheProgramsReadThem) {
  gmShader_Crystal crystal;
  ExpectRow(Row(crystal, 4), {0.0f, 0.0f, 0.0f, -2.0f}, "refraction coefficient");
  ExpectRow(Row(crystal, 5), {128.0f, 128.0f, 128.0f, 128.0f}, "crystal colour");
  gmShader_ShieldImpact impact;
  // The first factor is one less the power, 1 - 10 = -9, just as the specular row has 1 - 8 = -7
  // for its power of 8.
  ExpectRow(Row(impact, 2), {1065353216.0f * -9.0f, 10.0f, 0.0f, 128.0f}, "falloff");
  ExpectRow(Row(impact, 0), {0.0f, 0.0f, 1.0f, 0.0f}, "impact direction");
  gmShader_FlowingWater water;
  g_textureTransform = mlMatrix4x4Identity;
  g_textureTransform.row3 = mlVector4D(0.25f, 0.5f, 0.0f, 1.0f);
  ExpectRow(Row(water, 1), {0.4f, 1.0f, 0.99f, 1.0f}, "reflection scale and frequencies");
  ExpectRow(Row(water, 4), {0.25f, 0.5f, 0.0f, 1.0f}, "texture translation and constant alpha");
  gmShader_BetwixtProjectedShadow shadow;
  g_gmBetwixtShadow_ProjectionMatrix1 = mlMatrix4x4Identity;
  g_gmBetwixtShadow_Intensity = 0.6f;
  // ShadowRange(-1.1) x identity: the last row carries the tolerance.
  ExpectRow(Row(shadow, 3), {0.5f, 0.5f, -1.1f, 1.0f}, "first projection's last row");
  ExpectRow(Row(shadow, 7), {0.0f, 0.0f, 0.0f, 0.0f}, "zero second projection");
  // The intensity goes up as it is, 0.6, while the colour beside it is scaled by 128.
  ExpectRow(Row(shadow, 8), {128.0f, 128.0f, 128.0f, 0.6f}, "intensity");
  // Ice: flip and screen projection over model to world, then model to world itself.
  g_materialState = gxColor(0.25f, 0.5f, 0.75f, 0.5f);
  gmShader_Ice ice;
  ExpectRow(Row(ice, 1), {0.0f, -1.0f, 0.0f, 0.0f}, "flipped y");
  // The row takes blue 0.75 and green 0.5 unscaled, then a zero, and alpha 0.5 x 128 = 64. The
  // material's red, 0.25, is not in it.
  ExpectRow(Row(ice, 11), {0.75f, 0.5f, 0.0f, 64.0f}, "blue, green, alpha x 128");
}

// The screen shaders read the projection the screen-effect behaviour writes into the creature-effects manager
// each frame; without a manager, the identity.
TEST_F(MaterialShaderRows, TheScreenShadersReadTheManagersScreenProjection) {
  gmCreatureEffectsManager::Startup();
  // The getter returns a reference, so this writes into the manager itself. The diagonal values
  // all differ, so a swapped row or axis would show.
  gmCreatureEffectsManager::s_instance->GetScreenProjection() =
      mlMatrix4x4(mlVector4D(2, 0, 0, 0), mlVector4D(0, 3, 0, 0), mlVector4D(0, 0, 4, 0), mlVector4D(5, 6, 7, 1));
  gmShader_Ice ice;
  gmShader_Chrome chrome;
  gmShader_HeatHaze haze;
  // Flip . projection over model to world (the identity here): y negated, the translation row too.
  for (gxShader* shader : {static_cast<gxShader*>(&ice), static_cast<gxShader*>(&chrome)}) {
    ExpectRow(Row(*shader, 0), {2, 0, 0, 0}, "x");
    ExpectRow(Row(*shader, 1), {0, -3, 0, 0}, "flipped y");
    ExpectRow(Row(*shader, 3), {5, -6, 7, 1}, "translation");
  }
  // The haze's screen map over the projection: x halved, then moved by half of w.
  ExpectRow(Row(haze, 3), {2.5f + 0.5f, -3.0f + 0.5f, 3.5f + 0.5f, 1}, "haze translation");
  // The same ice object is loaded again after the manager is gone and falls back to the identity,
  // so the manager is looked up at each load and not kept from the first.
  gmCreatureEffectsManager::Shutdown();
  ExpectRow(Row(ice, 1), {0, -1, 0, 0}, "no manager: identity");
  ExpectRow(Row(ice, 3), {0, 0, 0, 1}, "no manager: identity");
}

TEST(NamedShaderSources, StartWithTheirDefaults) {
  gmShaderContextSource::ResetDefaults();
  // Compares addresses, not values: the source points at the global itself, so writing the global
  // changes what the source delivers.
  EXPECT_EQ(gmShaderContextSource::SpecularPower.GetData(), &g_gmSpecularPower);
  EXPECT_FLOAT_EQ(*gmShaderContextSource::SpecularPower.GetData(), 8.0f);
  EXPECT_FLOAT_EQ(*gmShaderContextSource::SpecularIntensity.GetData(), 1.5f);
  EXPECT_FLOAT_EQ(*gmShaderContextSource::ReflectiveFalloff.GetData(), 1.0f);
  EXPECT_FLOAT_EQ(*gmShaderContextSource::WaterReflectionScale.GetData(), 0.4f);
  EXPECT_FLOAT_EQ(*gmShaderContextSource::RefractionCoefficient.GetData(), -2.0f);
  EXPECT_FLOAT_EQ(*gmShaderContextSource::MotionBlur_MaxTrailLength.GetData(), 2.0f);
  const float harmonic[8] = {0, 1, 0, 0, 1, 1, 0, 1};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(gmShaderContextSource::HazeHarmonic2.GetData()->values[k], harmonic[k]);
  EXPECT_FLOAT_EQ(g_gmShader_BetwixtProjectedShadow_toleranceZ, -1.1f);
  // This is 1 / (20 x 20), which is why the haze is at full strength from distance 20 on.
  EXPECT_FLOAT_EQ(g_gmHeatHazeFadeSquared, 0.0025f);
  EXPECT_EQ(g_gmShieldImpactDirection.z, 1.0f);
}

TEST(TextureProjection, TheScreenProjectionLeavesTheDevicesTangentAsItWas) {
  gxCamera camera;
  camera.SetFieldOfView(90.0f);
  camera.SetClipRange(1.0f, 100.0f);
  const float saved = g_ps2CurrentTanHalfFOV;
  // A value that neither camera angle produces (half of 90 degrees has tangent 1, half of 30 about
  // 0.268), so a tangent left behind by the call would be noticed.
  g_ps2CurrentTanHalfFOV = 0.123f;
  mlMatrix4x4 first;
  mlMatrix4x4 second;
  gmShader_TextureProjection::SetProjectionMatrixScreen(&camera, first);
  EXPECT_FLOAT_EQ(g_ps2CurrentTanHalfFOV, 0.123f);
  camera.SetFieldOfView(30.0f);
  gmShader_TextureProjection::SetProjectionMatrixScreen(&camera, second);
  EXPECT_FLOAT_EQ(g_ps2CurrentTanHalfFOV, 0.123f);
  // The first matrix was built at 90 degrees and is now rebuilt at 30. Matching the second byte
  // for byte shows that the result follows the camera's current angle and carries nothing over
  // from earlier calls.
  gmShader_TextureProjection::SetProjectionMatrixScreen(&camera, first);
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
  // A point ahead of the camera (its +x) lands in the middle of the screen.
  const mlVector4D p = first.TransformVector(mlVector4D(10.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(p.x / p.w, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y / p.w, 0.0f, 1e-5f);
  // The divisions above would also give zero for a point behind the camera, so the sign of w is
  // checked separately.
  EXPECT_GT(p.w, 0.0f);
  g_ps2CurrentTanHalfFOV = saved;
}

}  // namespace
