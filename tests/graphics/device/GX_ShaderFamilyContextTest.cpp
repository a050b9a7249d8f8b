// The context blocks of the engine's single-purpose shaders and their setters: what each sends, when it
// sends, and the checks on what callers give them.
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_AlphaFog.h"
#include "graphics/device/GX_Shader_ConstantMaterialWithVertexColor.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/device/GX_Shader_LineClip.h"
#include "graphics/device/GX_Shader_MeshEnvelope.h"
#include "graphics/device/GX_Shader_MeshVertexTween.h"
#include "graphics/device/GX_Shader_ParticlePhysics.h"
#include "graphics/device/GX_Shader_TextureTransform.h"
#include "tests/support/TS_ShaderContext.h"
#include "tests/support/TS_ShaderFamilyState.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The floats the shader sent (empty when it sent nothing).
std::vector<float> Floats(gxShader& shader) {
  return ts::LoadShaderContext(shader).floats;
}

// Compares the leading floats; a context longer than the expected list still passes, which is how
// the envelope test checks 20 of its 208 floats. The size assertion must come first, because the
// loop indexes actual by the length of expected. It returns from this helper alone, so the calling
// test carries on after a failure.
void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
  ASSERT_GE(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << what << " " << i;
}

class ShaderFamilyContext : public ::testing::Test {
 protected:
  // Starts each test with no source marked as changed, so a bit found later was set by the test's
  // own calls.
  void SetUp() override { g_shaderSourceChanges = 0; }

  ts::SavedShaderFamilyState saved;
};

TEST_F(ShaderFamilyContext, ColourContextsAreRedFirst) {
  g_materialState = gxColor(0.5f, 0.25f, 1.0f, 0.5f);
  gxShader_ConstantMaterialWithVertexColor withVertexColour;
  ExpectFloats(Floats(withVertexColour), {0.5f, 0.25f, 1.0f, 0.5f}, "white multiplier after construction");
  // The setter is static, so the new multiplier reaches the shader constructed before the call.
  // Channels multiply one by one: 0.5 x 0.5 = 0.25, 0.25 x 2 = 0.5, 1 x 1 = 1 and 0.5 x 0.25 =
  // 0.125. A multiplier above 1 takes part at its full value.
  gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(gxColor(0.5f, 2.0f, 1.0f, 0.25f));
  ExpectFloats(Floats(withVertexColour), {0.25f, 0.5f, 1.0f, 0.125f}, "material times multiplier");
  g_dualTextureColorMultiplier = gxColor(0.1f, 0.2f, 0.3f, 0.4f);
  gxShader_DualTexture dualTexture;
  ExpectFloats(Floats(dualTexture), {0.1f, 0.2f, 0.3f, 0.4f}, "dual texture");
}

TEST_F(ShaderFamilyContext, AnUnchangedColourMultiplierLeavesTheSourceUnmarked) {
  // No shader group is loaded here to number the source, so the test gives it bit 7 by hand.
  // Marking the source then shows up as 1 << 7 in g_shaderSourceChanges.
  g_constantMaterialMultiplierSource.SetChangeBit(1u << 7);
  gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(g_shaderSourceChanges, 0u);
  // One differing channel, here blue, is enough to count as a change.
  gxShader_ConstantMaterialWithVertexColor::SetColorMultiplier(gxColor(1.0f, 1.0f, 0.5f, 1.0f));
  EXPECT_EQ(g_shaderSourceChanges, 1u << 7);
  // The source is a global that outlives the test; a leftover bit would let later setter calls
  // mark changes in other tests.
  g_constantMaterialMultiplierSource.SetChangeBit(0);
}

TEST_F(ShaderFamilyContext, TextureTransformGoesOnlyWhenItChanged) {
  // The nines mark what must not be sent: the whole third row and the last component of the other
  // rows. The shader sends three rows of four floats and fills in 0, 0 and 1 as their last
  // components.
  g_textureTransform = mlMatrix4x4(mlVector4D(2, 3, 4, 9), mlVector4D(5, 6, 7, 9), mlVector4D(9, 9, 9, 9),
                                   mlVector4D(0.5f, 0.25f, 0.125f, 9));
  g_transformStateSource_texture.SetChangeBit(1u << 3);
  gxShader_TextureTransform shader;
  // Bit 2 belongs to some other source, so the shader must send nothing; bit 3, its own, makes it
  // send all twelve floats.
  g_shaderSourceChanges = 1u << 2;
  EXPECT_TRUE(Floats(shader).empty());
  g_shaderSourceChanges = 1u << 3;
  ExpectFloats(Floats(shader), {2, 3, 4, 0, 5, 6, 7, 0, 0.5f, 0.25f, 0.125f, 1.0f}, "texture transform");
  g_transformStateSource_texture.SetChangeBit(0);
}

TEST_F(ShaderFamilyContext, LineClipSendsCameraOneModelToClip) {
  g_ps2ProjectionMatrices.camera1ViewToClip = mlMatrix4x4Identity;
  g_ps2ProjectionMatrices.camera1ViewToClip.row0.x = 3.0f;
  g_modelToCamera = mlMatrix4x4Identity;
  // The translation shows the order of the product. Model-to-camera comes first, so its x of 1 is
  // scaled by the projection's 3 and arrives as 3; the opposite order would leave it at 1.
  g_modelToCamera.row3 = mlVector4D(1.0f, 2.0f, 3.0f, 1.0f);
  gxShader_LineClip shader;
  ExpectFloats(Floats(shader), {3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 2, 3, 1}, "model to clip");
}

TEST_F(ShaderFamilyContext, TweenAndParticlePhysics) {
  gxShader_MeshVertexTween tween;
  gxShader_MeshVertexTween::SetTweenAlpha(0.3f);
  ExpectFloats(Floats(tween), {0.3f}, "tween alpha");

  g_particlePhysicsContext = {{0.5f, 2.0f, 0, 0, 1, 2, 3, 4, 9}};
  gxShader_ParticlePhysics physics;
  // 8388608 is 2^23, the step between neighbouring exponents in the bits of a float. The next
  // expected value, 1065353216, is 127 x 2^23, the bits of 1.0f read as an integer.
  const float exponent = -8388608.0f / (std::log(2.0f) * 2.0f);
  ExpectFloats(Floats(physics),
               {128, 128, 128, 128, 1, 2, 3, 4, 0.5f, 12582912.0f, exponent, 1065353216.0f, 2.0f, 0.5f, 9.0f},
               "physics");
}

TEST_F(ShaderFamilyContext, EnvelopeSendsThirteenMatricesTheLoadedOnesWidenedFirst) {
  mlMatrix3x4 a = mlMatrix3x4Identity;
  a.row3 = mlVector3D(1.0f, 2.0f, 3.0f);
  mlMatrix3x4 b = mlMatrix3x4Identity;
  b.row0 = mlVector3D(2.0f, 0.0f, 0.0f);
  const mlMatrix3x4* matrices[] = {&a, &b};
  gxShader_MeshEnvelope::LoadMatrixArray(matrices, 2);
  EXPECT_EQ(g_meshEnvelopeMatrixCount, 2);
  gxShader_MeshEnvelope shader;
  const std::vector<float> sent = Floats(shader);
  // Thirteen matrices of four rows make 52 rows of four floats, although two matrices were loaded.
  // The size stays fixed, and the content of the other eleven is left unchecked.
  EXPECT_EQ(sent.size(), 52u * 4);
  // These are the four rows of a, widened with 0, 0, 0 and 1, and the first row of b, which shows
  // that b follows directly.
  ExpectFloats(sent, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1, 2, 0, 0, 0}, "matrices");
}

TEST_F(ShaderFamilyContext, FogPlaneGivesTheFactorOfTheCameraDepth) {
  // The camera looks along the model's -x from 10 units: depth = 10 - x.
  g_modelToCamera =
      mlMatrix4x4(mlVector4D(0, 0, -1, 0), mlVector4D(0, 1, 0, 0), mlVector4D(1, 0, 0, 0), mlVector4D(0, 0, 10, 1));
  gxShader_AlphaFog shader;
  // Evaluates the plane at a point on the model's x axis. The y and z coefficients can be left out
  // because the depth depends on x alone; the division undoes the scale of 128 in the plane.
  const auto at = [](const std::vector<float>& plane, float x) { return (plane[0] * x + plane[3]) / 128.0f; };
  g_fogTypeLinear = true;
  g_alphaShaderFogNear = 10.0f;
  // Linear fog falls from 1 at the near depth to 0 at the far depth. For x = -50 the depth is 60,
  // and (110 - 60) / 100 = 0.5.
  g_alphaShaderFogFar = 110.0f;
  std::vector<float> plane = Floats(shader);
  EXPECT_NEAR(at(plane, 0.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(at(plane, -50.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(at(plane, -100.0f), 0.0f, 1e-5f);
  // The fifth word is an integer flag, not a float, so it is compared by its bits: 1 for linear
  // fog, 0 for the other kind.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(plane[4]), 1u);
  g_fogTypeLinear = false;
  g_alphaShaderFogFar = 100.0f;
  plane = Floats(shader);
  // Without linear fog the plane yields an integer whose bits are read as a float, so a straight
  // line in depth becomes an exponential curve. From 1 at depth 0 to 1/128 at depth 100 it drops
  // seven powers of two. The near distance, still 10, plays no part.
  const auto factor = [&](float x) { return std::bit_cast<float>(static_cast<std::int32_t>(at(plane, x))); };
  EXPECT_NEAR(factor(10.0f), 1.0f, 1e-3f);         // depth 0
  EXPECT_NEAR(factor(-90.0f), 1.0f / 128, 1e-4f);  // depth 100: the far distance
  EXPECT_EQ(std::bit_cast<std::uint32_t>(plane[4]), 0u);
}

TEST(ShaderFamilyContextDeathTest, MoreThanThirteenEnvelopeMatricesAreFatal) {
  // All fourteen pointers are null, so the count has to be checked before any matrix is read;
  // otherwise the child process would not end with the expected exit code and message.
  const mlMatrix3x4* matrices[14] = {};
  EXPECT_EXIT(gxShader_MeshEnvelope::LoadMatrixArray(matrices, 14), ::testing::ExitedWithCode(1),
              "LoadMatrixArray: 14 matrices, at most 13");
}

}  // namespace
