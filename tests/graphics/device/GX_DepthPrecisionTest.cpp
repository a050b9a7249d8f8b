// The depth range the projection maps onto follows the depth buffer a frame draws with: a near cube stays in
// front of a far one drawn after it, with a 16-bit depth buffer as with deeper ones.
#include "graphics/device/GX_DefaultRenderScheme.h"
#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "tests/support/TS_CubeScreenshot.h"

#include <memory>

namespace depthPrecision {

constexpr std::uint32_t kNearColour = 0x000080;  // red, as the frame buffer holds it (0xBBGGRR)
constexpr std::uint32_t kFarColour = 0x800000;   // blue

class DepthPrecision : public CubeScreenshot, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    CubeScreenshot::SetUp();
    // 32-bit frame buffers over a depth buffer of the bits under test.
    scheme = std::make_unique<gxDefaultRenderScheme>(640, 448, 32, GetParam());
    device->SetRenderScheme(scheme.get());
  }
  void TearDown() override {
    device->SetRenderScheme(nullptr);
    device->Flush(0);
    scheme.reset();
    CubeScreenshot::TearDown();
    gxPS2Internal_SetDepthBufferPrecision(24);
    gxPS2Internal_SetHardwareDepthMax(16777215.0f);
  }
  // The cube at camera-space (x, y, z) drawn through the device's transforms in one colour.
  void DrawCube(float x, float y, float z, float half, const gxColor& colour) {
    Cube cube = MakeCube(0.0f, 0.0f, 0.0f, half);
    for (gxColor& c : cube.colours) c = colour;
    gxMicrocodeClientPermanent client(4, false, false, true, false, cube.strips.data(),
                                      static_cast<int>(cube.strips.size()), 0, cube.positions.data(),
                                      cube.colours.data(), nullptr, nullptr, nullptr);
    const mlMatrix4x4 modelToCamera(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 1.0f, 0.0f, 0.0f),
                                    mlVector4D(0.0f, 0.0f, 1.0f, 0.0f), mlVector4D(x, y, z, 1.0f));
    device->SetTransform(gxRenderTransformState_ModelToCamera, modelToCamera);
    device->SetRenderStateClipStatus(0);
    gxShaderManager::PrepareDraw(g_defaultShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(3)));
    client.Render();
  }
  std::unique_ptr<gxDefaultRenderScheme> scheme;
};

TEST_P(DepthPrecision, AFarCubeDrawnAfterANearOneStaysBehindIt) {
  // Four frames first, so that the viewport is cleared (depth included) from here on.
  for (int i = 0; i < 4; ++i) {
    device->BeginFrame();
    device->EndFrame();
  }
  const mlMatrix4x4 perspective(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 1.0f / 0.7f, 0.0f, 0.0f),
                                mlVector4D(0.0f, 0.0f, 1.0f, 1.0f), mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));
  device->BeginFrame();
  ASSERT_NE(device->GetRenderTarget()->GetDepthBuffer(), nullptr);
  EXPECT_EQ(device->GetRenderTarget()->GetDepthBuffer()->GetBitsPerPixel(), GetParam());
  SetCamera();
  device->SetViewport(gxDeviceViewport{0, 0, 640, 448, kBackground, 0, 0.0f, 1.0f});
  device->SetTransform(gxRenderTransformState_CameraToProjection, perspective);
  device->SetTransform(gxRenderTransformState_WorldToCamera, mlMatrix4x4Identity);
  device->SetMaterial(gxMaterialDefault);
  DrawCube(0.0f, 0.0f, 4.0f, 0.5f, gxColor(1.0f, 0.0f, 0.0f, 1.0f));
  DrawCube(0.8f, 0.0f, 8.0f, 1.5f, gxColor(0.0f, 0.0f, 1.0f, 1.0f));
  device->EndFrame();
  device->BeginFrame();
  device->EndFrame();
  Save(GetParam() == 16 ? "depth16" : "depth");
  // The near cube's centre and its right edge over the far cube; the far cube where the near one is not.
  EXPECT_EQ(At({320, 224}), kNearColour);
  EXPECT_EQ(At({355, 224}), kNearColour);
  EXPECT_EQ(At({410, 224}), kFarColour);
  EXPECT_EQ(At({100, 100}), kBackground & 0xFFFFFF);
  // The range the projection used is the buffer's own, up to the 24 bits a vertex's depth has.
  const std::int64_t top = std::int64_t{1} << std::min(GetParam(), 24);
  EXPECT_EQ(c_hardwareDepthMax, top - 1 - 256);
  EXPECT_EQ(c_hardwareDepthMin, 257);
}

INSTANTIATE_TEST_SUITE_P(Bits, DepthPrecision, ::testing::Values(16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace depthPrecision
