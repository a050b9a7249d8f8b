// The dual-field transform shaders: their contexts, and a cube drawn through the dual-transform stage with
// camera 2 shifted, camera 1's image on even lines and camera 2's on odd ones.
#include "graphics/device/GX_Shader_DualTransform.h"

#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/device/GX_Shader_DualTextureDualTransform.h"
#include "graphics/device/GX_Shader_DualTextureSplitTransform.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "tests/support/TS_CubeFrame.h"
#include "tests/support/TS_ShaderFamilyState.h"
#include "tests/support/TS_TaskBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

namespace ctx = platform::vu::context;

// Reads one 64-bit half of a quadword, 0 for the low half and 1 for the high one. The bytes are
// copied because the buffer consists of 32-bit words.
std::uint64_t Half(const std::uint32_t* context, std::uint32_t qw, int half) {
  std::uint64_t v;
  std::memcpy(&v, context + 4 * qw + 2 * half, sizeof v);
  return v;
}

TEST(DualTransformContext, MatricesThenBothFieldBlocksEachEndedByTheEmptyTag) {
  ts::SavedShaderFamilyState saved;
  mlMatrix4x4 second = mlMatrix4x4Identity;
  second.row3 = mlVector4D(5.0f, 6.0f, 7.0f, 1.0f);
  gxShader_DualTransform::SetTransformModelToScreen(second);
  g_ps2ProjectionMatrices.camera2ViewToClip = mlMatrix4x4Identity;
  g_ps2ProjectionMatrices.camera2ViewToClip.row0.x = 2.0f;
  g_model2ToCamera2 = mlMatrix4x4Identity;
  // The translation of 1 shows the order of the product: the model-to-camera matrix is applied
  // first and the projection doubles it to 2, while the opposite order would leave 1.
  g_model2ToCamera2.row3 = mlVector4D(1.0f, 0.0f, 0.0f, 1.0f);
  g_dualTextureColorMultiplier = gxColor(0.25f, 0.5f, 0.75f, 1.0f);
  // Slot 1 fills entry 2 of both setups, which comes out as quadwords 10 and 14 below. Entry 1
  // keeps its defaults, 3 and 2 for register 0x22.
  SetDualTranformRegisters(1, 0x18, 0x333, 0x444);

  gxShader_DualTransform dual;
  gxShader_DualTextureSplitTransform split;
  gxShader_DualTextureDualTransform dualTexture;
  const struct {
    gxShader* shader;
    // Two matrices of four quadwords and two field blocks of four make 16. The dual-texture shader
    // appends its colour multiplier as a seventeenth, so the first 16 can be checked in the same
    // way for all three.
    int quadwords;
  } shaders[] = {{&dual, 16}, {&split, 16}, {&dualTexture, 17}};
  for (const auto& s : shaders) {
    ts::TaskBuffer buffer;
    s.shader->SetContextSlot(70);
    s.shader->LoadContext();
    ASSERT_EQ(buffer.Used(), 1 + s.quadwords) << s.shader->GetName().c_str();
    const std::uint32_t* context = buffer.words + 4;
    EXPECT_EQ(std::memcmp(context, &second, sizeof second), 0);
    const auto* clip = reinterpret_cast<const float*>(context + 4 * ctx::kDualSecondFieldModelToClip);
    EXPECT_FLOAT_EQ(clip[0], 2.0f);   // camera 2's view-to-clip after model-to-camera 2
    EXPECT_FLOAT_EQ(clip[12], 2.0f);  // the translation scaled by it
    // Each field has a GIF tag for two register writes, the two writes, and a tag with no data
    // that ends the packet. The sprite context has no such closing tag, so its blocks are three
    // quadwords long instead of four.
    const struct {
      std::uint32_t qw;
      std::uint64_t low, high;
    } records[] = {{8, 0x1000000000000002ull, 0xE},  {9, 3, 0x22},  {10, 0x333, 0x18}, {11, 0x8000, 0},
                   {12, 0x1000000000000002ull, 0xE}, {13, 2, 0x22}, {14, 0x444, 0x18}, {15, 0x8000, 0}};
    for (const auto& r : records) {
      EXPECT_EQ(Half(context, r.qw, 0), r.low) << r.qw;
      EXPECT_EQ(Half(context, r.qw, 1), r.high) << r.qw;
    }
    // Only the context with 17 quadwords has a multiplier; for the others this index lies past the
    // data they sent.
    if (s.quadwords == 17) {
      const auto* multiplier = reinterpret_cast<const float*>(context + 4 * ctx::kDualTextureMultiplier);
      EXPECT_FLOAT_EQ(multiplier[0], 0.25f);
      EXPECT_FLOAT_EQ(multiplier[2], 0.75f);
      EXPECT_FLOAT_EQ(multiplier[3], 1.0f);
    }
  }
}

class DualTransformScreenshot : public ts::CubeFrameTest {
 protected:
  void SetUp() override {
    // The base fixture has to be set up first, because the lookups below need a filled registry.
    ts::CubeFrameTest::SetUp();
    clip = gxxMicrocodeShaderManager::FindShaderByStandardName("DefaultTransformClip");
    dual = gxxMicrocodeShaderManager::FindShaderByStandardName("ShaderDualTransform");
    // A failed assertion in SetUp keeps the test body from running, so the drawing code never sees
    // a null shader.
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(dual, nullptr);
    group.AddShader(clip);
    group.AddShader(dual);
    gxShaderManager::LoadShaderGroup(group);
    // The active order is the reverse of the group order: dual at group index 1 comes first and
    // clip at index 0 second. The block is therefore 2 + (1 << 3) + (0 << 9) = 10.
    gxShaderManager::SetActiveShader(0, dual);
    gxShaderManager::SetActiveShader(1, clip);
    block = gxShaderManager::GetShaderBlock();
  }

  ts::SavedShaderFamilyState saved;
  gxShaderGroup group;
  gxShader* clip = nullptr;
  gxShader* dual = nullptr;
  unsigned int block = 0;
};

TEST_F(DualTransformScreenshot, CameraOneOnEvenLinesCameraTwoOnOdd) {
  // Camera 2 one unit to the left: the cube, 5 units away, lands 64 pixels further right.
  mlMatrix4x4 camera2 = mlMatrix4x4Identity;
  // Moving the camera left is expressed as moving the model right, hence the positive x.
  camera2.row3 = mlVector4D(1.0f, 0.0f, 0.0f, 1.0f);
  const ts::Cube cube = ts::MakeCube(0.0f, 0.0f, 5.0f, 0.5f);
  gxMicrocodeClientPermanent client(4, false, false, true, false, cube.strips.data(),
                                    static_cast<int>(cube.strips.size()), 0, cube.positions.data(), cube.colours.data(),
                                    nullptr, nullptr, nullptr);
  // The same pixels are expected with and without clipping, so both drawing paths have to place
  // the two images alike.
  for (bool clipped : {false, true}) {
    DrawBlock(client, block, clipped, camera2);
    // A separate name for each pass keeps the second image from replacing the first.
    Save(clipped ? "dual-clipped" : "dual");
    // Camera 1 covers x 288..351, camera 2 352..415; the front face is red.
    const struct {
      // The points come in pairs on neighbouring lines. x = 300 and 340 lie in camera 1's image
      // alone, so the even line is red and the odd one background; x = 400 lies in camera 2's
      // image alone, where it is the other way round.
      int x, y;
      // Red sits in the lowest byte. The background is masked to 24 bits because the top byte is
      // not part of the comparison.
      std::uint32_t colour;
    } pixels[] = {{300, 224, 0x000080}, {300, 225, ts::kBackground & 0xFFFFFF},
                  {400, 225, 0x000080}, {400, 224, ts::kBackground & 0xFFFFFF},
                  {340, 200, 0x000080}, {340, 201, ts::kBackground & 0xFFFFFF}};
    for (const auto& p : pixels) EXPECT_EQ(At({p.x, p.y}), p.colour) << clipped << " " << p.x << ", " << p.y;
  }
}

}  // namespace
