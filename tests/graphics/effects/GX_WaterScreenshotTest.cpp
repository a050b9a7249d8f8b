// The sea drawn the whole way through the console device: the sky plane's rings, the ocean patches' grid
// chains through DMA, VIF1 and the VU1 renderer, and the background surfaces, under a camera a little
// above the water looking towards the horizon.
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/effects/GX_OceanSimulation.h"
#include "graphics/effects/GX_WaterEffect.h"
#include "graphics/effects/GX_WaterEffectSkyPlane.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_WaterState.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

class WaterScreenshot : public CubeScreenshot {
 protected:
  void SetUp() override {
    // Primitives take their attributes (texturing) from PRIM.
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
    tsResetWaterState();
    scene = new gxScene;
    gxMicrocodeClient::ms_DMAMemAllocator = &lowMemory;
    g_waterPosition = mlVector3D(0.0f, 0.0f, 0.0f);
    g_waterAngle = 0.0f;
    g_waterScale = 1.0f;
    camera = new gxCamera;
    camera->SetClipRange(1.0f, 1000.0f);
    camera->SetFieldOfView(90.0f);
    camera->SetParent(scene, gxSceneNode::kLastChild);
    water = std::make_unique<gxxWaterEffect>();
    water->SetParent(scene, gxSceneNode::kLastChild);
    display.SetViewport(&viewport);
    display.SetCamera(camera);
    g_currentSceneDisplay = &display;
    // Two units above the water, looking along +x and 20 degrees down.
    camera->SetPosition(0.33f, -0.47f, 2.0f);
    camera->SetOrientation(mlQuaternion(mlAxis::Y, 0.34906584f));
  }
  void TearDown() override {
    g_currentSceneDisplay = nullptr;
    water.reset();
    display.SetCamera(nullptr);
    delete scene;
    gxMicrocodeClient::ms_DMAMemAllocator = nullptr;
    tsResetWaterState();
    CubeScreenshot::TearDown();
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), false);
  }

  // One frame of the sea seen from the camera node (as the scene display would set the device up), then
  // the frame that shows it.
  void DrawSea() {
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    tsSetSquareCamera();
    g_ps2CurrentFarClip = 1000.0f;
    SetupSonyCameraContext();
    mlTransform worldToNode(*camera->GetLocalToParentTransform());
    worldToNode.Invert();
    mlMatrix3x4 worldToCamera;
    mlMatrixMultiply(worldToCamera, g_cameraLocalToCameraSpace, worldToNode.GetMatrix());
    const mlMatrix4x4 modelToCamera(worldToCamera);
    gxPS2Internal_SetModelToCamera(modelToCamera, modelToCamera);
    LoadMicrocodeContext();
    device->SetRenderStateClipStatus(0x20);
    water->GetFirstChild()->Render();  // the sky plane, as the scene draws it first
    water->Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

  // A hash of the last frame's pixels.
  static std::uint64_t FrameHash() {
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < 448; ++y) {
      for (int x = 0; x < 640; ++x) hash = (hash ^ At({x, y})) * 1099511628211ull;
    }
    return hash;
  }

  gxScene* scene = nullptr;
  gxCamera* camera = nullptr;
  std::unique_ptr<gxxWaterEffect> water;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;
};

TEST_F(WaterScreenshot, TheSeaReachesTheHorizonAndMoves) {
  for (int frame = 0; frame < 3; ++frame) DrawSea();
  Save("water");
  // Nothing above the horizon (the sky is not the water's).
  EXPECT_EQ(At({320, 40}), kBackground & 0xFFFFFF);
  // The sea: the ocean texture on the patches near the camera, the background surfaces towards the horizon
  // (pixels read red lowest). Bluish green, never grey.
  const struct {
    int x, y;
    std::uint32_t colour;
  } pixels[] = {{320, 400, 0x343525}, {100, 250, 0x333521}, {500, 130, 0x362E22}, {320, 112, 0x423E33}};
  for (const auto& p : pixels) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
    const std::uint32_t c = At({p.x, p.y});
    EXPECT_EQ(c, p.colour);
    EXPECT_GT(c >> 8 & 0xFF, c & 0xFF);  // more green than red
  }
  // The waves move from frame to frame.
  const std::uint64_t before = FrameHash();
  DrawSea();
  EXPECT_NE(FrameHash(), before);
}

TEST_F(WaterScreenshot, BeyondThePatchesLiesTheFarRing) {
  // Without the background surfaces, the outer ring shows between the patches and the horizon, in the
  // background colour as saturated (0x30, 0x36, 0x3F) and given back by the GS from halved vertex colours.
  g_waterBackgroundEnabled = false;
  for (int frame = 0; frame < 3; ++frame) DrawSea();
  const std::uint32_t far = gxxWaterInternal_SaturateColour(g_waterBackgroundColor);
  ASSERT_EQ(far, 0xFF30363Fu);
  for (int x : {20, 320, 620}) EXPECT_EQ(At({x, 124}), 0x3D352Fu);
}

// Each render hands both textures' GS memory back so the new pixels are uploaded: the place the drawn
// texture had no longer names it once it becomes the texture the ocean writes into.
TEST_F(WaterScreenshot, TexturesGiveTheirGSMemoryBack) {
  for (int frame = 0; frame < 2; ++frame) DrawSea();
  gxTextureNative_Playstation2_ImageData* drawn = water->GetTextureA()->ImageData(0);
  ASSERT_TRUE(drawn->resident);
  gxGSMemSlot* slot = drawn->GetGSMemSlot();
  ASSERT_EQ(slot->image, drawn);
  DrawSea();
  EXPECT_EQ(water->GetTextureB()->ImageData(0), drawn);
  EXPECT_FALSE(drawn->resident);
  EXPECT_NE(slot->image, drawn);
}

}  // namespace
