// The sprite shaders' context blocks, their setters and when the shader manager sends them again.
#include "graphics/device/GX_Shader_DualTransformSprite.h"

#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_MicroManager.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_TransformSprite.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_ShaderFamilyState.h"
#include "tests/support/TS_TaskBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

namespace ctx = platform::vu::context;

class SpriteShaders : public ::testing::Test {
 protected:
  // The x and y scales differ, as do all the corner coordinates, so a swapped axis or corner
  // changes a number the tests check. The setters are static and fill the context that both sprite
  // shaders read.
  void SetUp() override {
    g_cameraToScreen = mlMatrix4x4Identity;
    g_cameraToScreen.row0.x = 2.0f;
    g_cameraToScreen.row1.y = 3.0f;
    gxShader_DualTransformSprite::SetSpriteRadius(4.0f);
    gxShader_DualTransformSprite::SetSpriteRadiusMax(100.0f);
    const mlVector3D sprite[2] = {mlVector3D(1.0f, 2.0f, 5.0f), mlVector3D(3.0f, 4.0f, 6.0f)};
    gxShader_DualTransformSprite::SetSpriteOffsets(sprite);
    const mlVector3D quad[4] = {mlVector3D(1, 2, 3), mlVector3D(4, 5, 6), mlVector3D(7, 8, 9), mlVector3D(10, 11, 12)};
    gxShader_DualTransformSprite::SetQuadOffsets(quad);
  }
  // The sprite block as `LoadContext` sends it, by float index.
  static std::map<int, float> Block(const float* block) {
    std::map<int, float> floats;
    // Nine quadwords of four floats make 36, matching the count of 9 in the UNPACK code checked
    // below.
    for (int i = 0; i < 36; ++i) floats[i] = block[i];
    return floats;
  }

  ts::SavedShaderFamilyState saved;
};

TEST_F(SpriteShaders, SpriteBlockFollowsTheModeAndTheDeviceScales) {
  // r = 4, correction 0.15625: k = 0.625, kx = 0.15625 x 2 x 4 = 1.25, ky = -0.15625 x 3 x 4 = -1.875.
  const struct {
    bool quads;
    // Keys are float indices, four to a quadword, and indices left out are not checked. In sprite
    // mode the first corner (-1, -2, 0) gives -1 x 1.25 = -1.25 and -2 x -1.875 = 3.75; the
    // second, (3, 4, 6), gives 3.75 and -7.5. Depth passes unscaled. The -150 is -100 x 3 / 2, the
    // radius maximum times the ratio of the two scales.
    std::map<int, float> expected;
  } cases[] = {
      {false,
       {{0, 1.25f},
        {1, -1.875f},
        {2, 100.0f},
        {3, -150.0f},
        {4, 0.0f},
        {5, 0.0f},
        {6, 1.0f},
        {16, 1.0f},
        {17, 1.0f},
        {18, 1.0f},
        {20, -1.25f},
        {21, 3.75f},
        {22, 0.0f},
        {32, 3.75f},
        {33, -7.5f},
        {34, 6.0f}}},
      {true, {{0, 0.0f},    {2, 100.0f},  {3, -150.0f}, {4, 0.0f},    {5, 0.0f},    {6, 1.0f},    {8, 1.0f},
              {9, 0.0f},    {10, 1.0f},   {12, 0.0f},   {13, 1.0f},   {14, 1.0f},   {16, 1.0f},   {17, 1.0f},
              {18, 1.0f},   {20, 0.625f}, {21, 1.25f},  {22, 1.875f}, {24, 2.5f},   {25, 3.125f}, {26, 3.75f},
              {28, 4.375f}, {29, 5.0f},   {30, 5.625f}, {32, 6.25f},  {33, 6.875f}, {34, 7.5f}}},
  };
  for (const auto& c : cases) {
    // In quad mode the corners are scaled by k = 0.625 on all three axes and the device scales
    // stay out of them: (1, 2, 3) becomes (0.625, 1.25, 1.875), and the last corner's 12 becomes
    // 7.5.
    gxShader_DualTransformSprite::SetDrawQuads(c.quads);
    // A new buffer for each case, so the sizes and words below belong to this one upload.
    ts::TaskBuffer buffer;
    gxShader_TransformSprite shader;
    shader.SetContextSlot(60);
    shader.LoadContext();
    ASSERT_EQ(buffer.Used(), 1 + ctx::kTransformSpriteQuadwords);
    // The low bits of the UNPACK code carry the context slot as the address, so the slot has to be
    // set before LoadContext.
    EXPECT_EQ(buffer.words[3], 0x6C090000u | 60);
    const std::map<int, float> block = Block(reinterpret_cast<const float*>(buffer.words + 4));
    for (const auto& [index, value] : c.expected) EXPECT_FLOAT_EQ(block.at(index), value) << c.quads << " " << index;
  }
}

TEST_F(SpriteShaders, SpriteOffsetsNegateTheFirstCornerAndKeepItsDepth) {
  // SetUp passed (1, 2, 5) as the first corner: x and y are stored negated and z as 0. The second
  // corner and the quad corners keep the values they were given.
  EXPECT_FLOAT_EQ(g_dualSpriteContext.spriteCorners[0].x, -1.0f);
  EXPECT_FLOAT_EQ(g_dualSpriteContext.spriteCorners[0].y, -2.0f);
  EXPECT_FLOAT_EQ(g_dualSpriteContext.spriteCorners[0].z, 0.0f);
  EXPECT_FLOAT_EQ(g_dualSpriteContext.spriteCorners[1].x, 3.0f);
  EXPECT_FLOAT_EQ(g_dualSpriteContext.spriteCorners[1].z, 6.0f);
  EXPECT_FLOAT_EQ(g_dualSpriteContext.quadCorners[3].y, 11.0f);
}

TEST_F(SpriteShaders, DualContextCarriesTheSecondFieldMatrixAndBothFieldBlocks) {
  mlMatrix4x4 second = mlMatrix4x4Identity;
  // The distinct translation makes a transposed matrix or a wrong one visible in the comparison of
  // all 64 bytes, quadwords 0 to 3 of the context.
  second.row3 = mlVector4D(7.0f, 8.0f, 9.0f, 1.0f);
  gxShader_DualTransform::SetTransformModelToScreen(second);
  // Slot 0 fills entry 1 of both setups, so the values turn up in quadwords 5 and 8: 0x111 for the
  // first field and 0x222 for the second, both for register 0x40.
  SetDualTranformRegisters(0, 0x40, 0x111, 0x222);
  ts::TaskBuffer buffer;
  gxShader_DualTransformSprite shader;
  shader.SetContextSlot(53);
  shader.LoadContext();
  ASSERT_EQ(buffer.Used(), 1 + ctx::kDualTransformSpriteQuadwords);
  const std::uint32_t* context = buffer.words + 4;
  EXPECT_EQ(std::memcmp(context, &second, sizeof second), 0);
  const auto qw64 = [&](std::uint32_t qw, int half) {
    std::uint64_t v;
    // Copies the bytes because the buffer holds 32-bit words; reading them through a 64-bit
    // pointer would break the aliasing rules.
    std::memcpy(&v, context + 4 * qw + 2 * half, sizeof v);
    return v;
  };
  // Quadwords 4 to 6 are the first field's block and 7 to 9 the second's. Entry 2 was not set in
  // this test and shows its defaults, 3 and 2 for register 0x22.
  const struct {
    std::uint32_t qw;
    std::uint64_t low, high;
  } blocks[] = {{4, 0x1000000000000002ull, 0xE}, {5, 0x111, 0x40}, {6, 3, 0x22},
                {7, 0x1000000000000002ull, 0xE}, {8, 0x222, 0x40}, {9, 2, 0x22}};
  for (const auto& b : blocks) {
    EXPECT_EQ(qw64(b.qw, 0), b.low) << b.qw;
    EXPECT_EQ(qw64(b.qw, 1), b.high) << b.qw;
  }
  // The sprite block follows the register blocks with the same layout as in the single-field
  // shader, so its float 2 is again the radius maximum.
  EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(context)[4 * ctx::kDualSpriteBlock + 2], 100.0f);
}

// Unlike the fixture above, this one runs the real manager and registry, because the decision to
// send a context again is made in PrepareDraw.
class SpriteShaderResend : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    gxPS2Internal_InitialiseDMABuffers();
    BeginDisplayListDmaTransfer(false);
    gxShaderManager::Startup();
    InitMicrocodeManager();
  }
  void TearDown() override {
    gxShaderManager::Shutdown();
    gxxMicrocodeShaderManager::Shutdown();
    delete vu1MicroManager;
    vu1MicroManager = nullptr;
    tsResetPlatform();
  }
  // Quadwords one draw appends to the list.
  static long Draw(unsigned int block) {
    const std::uint32_t* before = currentVU1Task;
    gxShaderManager::PrepareDraw(block);
    // The pointer counts 32-bit words, four to a quadword.
    return (currentVU1Task - before) / 4;
  }

  ts::SavedShaderFamilyState saved;
};

TEST_F(SpriteShaderResend, ARadiusChangeSendsTheContextAgainTheRadiusMaximumAloneDoesNot) {
  gxShader* sprite = gxxMicrocodeShaderManager::FindShaderByStandardName("ShaderDualTransformSprite");
  ASSERT_NE(sprite, nullptr);
  gxShaderGroup group;
  group.AddShader(sprite);
  // Loading gives the shader's sources their change bits; without them the setters below would
  // mark nothing. The block is read only after the shader has been made active.
  gxShaderManager::LoadShaderGroup(group);
  gxShaderManager::SetActiveShader(0, sprite);
  const unsigned int block = gxShaderManager::GetShaderBlock();
  EXPECT_GT(Draw(block), 1 + ctx::kDualTransformSpriteQuadwords);  // the list and the forced context
  EXPECT_EQ(Draw(block), 0);
  // The new maximum is stored without marking a source, so it waits for the next upload that
  // something else causes.
  gxShader_DualTransformSprite::SetSpriteRadiusMax(64.0f);
  EXPECT_EQ(Draw(block), 0);
  gxShader_DualTransformSprite::SetSpriteRadius(2.0f);
  // The exact size shows that just the context went out, as one tag quadword and the data; the
  // shader list is not repeated, since the block is the same.
  EXPECT_EQ(Draw(block), 1 + ctx::kDualTransformSpriteQuadwords);
  // The register setups are part of this context too, so changing one has to send it again.
  SetDualTranformRegisters(1, 0x22, 0, 0);
  EXPECT_EQ(Draw(block), 1 + ctx::kDualTransformSpriteQuadwords);
}

}  // namespace
