// The water effect: construction, the patches it calls (order, levels, skirts, culling), the backgrounds, the
// double buffering of grids and textures, and the switches the game uses.
#include "graphics/effects/GX_WaterEffect.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_AlphaFog.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/effects/GX_DynamicGrid.h"
#include "graphics/effects/GX_OceanSimulation.h"
#include "graphics/effects/GX_WaterEffectSkyPlane.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_PrimitiveRecordingDevice.h"
#include "tests/support/TS_TaskBuffer.h"
#include "tests/support/TS_WaterState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kTile = 6.4f;  // 64 cells of 0.1
constexpr unsigned int kPatchBlock = 0x2A;

// One patch as the render called it: where (the model-to-camera translation), which chain and the clip
// status before the call.
struct Patch {
  float x, y, z;
  std::uint32_t chain;
  int clip;
};

// A scene with the water at the world origin (no turn, scale 1, so local is world) seen through a display
// whose camera the test places; a display list of the test's own receives the patches' calls.
class WaterEffect : public ::testing::Test {
 protected:
  WaterEffect() : m_previousAllocator(gxMicrocodeClient::ms_DMAMemAllocator) {
    gxMicrocodeClient::ms_DMAMemAllocator = &memory;
    memory.Install();
    group.SetVertexFormatShaderBlock(gxVertexFormat_PCT, kPatchBlock);
    device.shaderGroupAnswer = &group;
    g_isShaderJumpTableValid = true;
    g_forceContextLoadForAnyShaders = false;
    g_activeShaderSources = 0;
    tsResetWaterState();
    g_waterPosition = mlVector3D(0.0f, 0.0f, 0.0f);
    g_waterAngle = 0.0f;
    g_waterScale = 1.0f;
    g_waterRandomise = 0;

    camera = new gxCamera;
    camera->SetClipRange(0.5f, 10000.0f);
    camera->SetFieldOfView(90.0f);
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    water = std::make_unique<gxxWaterEffect>();
    water->SetParent(&scene, gxSceneNode::kLastChild);
    display.SetViewport(&viewport);
    display.SetCamera(camera);
    g_currentSceneDisplay = &display;
  }
  ~WaterEffect() override {
    g_currentSceneDisplay = nullptr;
    water.reset();
    gxMicrocodeClient::ms_DMAMemAllocator = m_previousAllocator;
    tsResetWaterState();
    g_isShaderJumpTableValid = false;
  }

  // The camera at a world point, looking straight down or along +x.
  void LookDownFrom(float x, float y, float z) {
    camera->SetPosition(x, y, z);
    camera->SetOrientation(mlQuaternion(mlAxis::Y, 1.5707964f));
  }
  void LookAlongXFrom(float x, float y, float z) {
    camera->SetPosition(x, y, z);
    camera->SetOrientation(mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
  }

  // One render; the patches it called, in order.
  std::vector<Patch> RenderPatches() {
    ts::TaskBuffer list;
    device.primitives.clear();
    device.ClearCalls();
    modelToCameraRows.clear();
    water->Render();
    std::vector<int> clips;
    for (const std::string& call : device.CallsNamed("SetRenderState")) {
      if (call.rfind("SetRenderState(0, ", 0) == 0) clips.push_back(std::stoi(call.substr(18)));
    }
    // Each patch sets its transform and its clip status, then calls its chain; the backgrounds come after.
    std::vector<Patch> patches;
    for (int q = 0; q < list.Used(); ++q) {
      const std::uint32_t* tag = list.words + 4 * q;
      EXPECT_EQ(tag[0] >> 28 & 7, platform::dma::kCall);
      const std::size_t i = patches.size();
      patches.push_back(
          {modelToCameraRows.at(i).x, modelToCameraRows.at(i).y, modelToCameraRows.at(i).z, tag[1], clips.at(i)});
    }
    return patches;
  }

  std::uint32_t Chain(int level) const { return platform::ee::BusAddress(water->GetGrid(level, 1)->GetPacket()); }
  int LevelOf(std::uint32_t chain) const {
    for (int level = 1; level < gxxWaterEffect::kLevelCount; ++level) {
      if (Chain(level) == chain) return level;
    }
    return -1;
  }

  ts::GraphicsLibrary library;
  class Device : public tsPrimitiveRecordingDevice {
   public:
    explicit Device(std::vector<mlVector4D>& rows) : m_rows(rows) {}
    void SetTransform(gxRenderTransformState state, const mlMatrix4x4& matrix) override {
      tsPrimitiveRecordingDevice::SetTransform(state, matrix);
      if (state == gxRenderTransformState_ModelToCamera) m_rows.push_back(matrix.row3);
    }

   private:
    std::vector<mlVector4D>& m_rows;
  };
  std::vector<mlVector4D> modelToCameraRows;
  Device device{modelToCameraRows};
  tsLowMemoryTextureNotify memory;
  gxShaderGroup group;
  gxScene scene;
  gxCamera* camera;
  std::unique_ptr<gxxWaterEffect> water;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;

 private:
  gxTextureNative_Playstation2_Notify* m_previousAllocator;
};

TEST_F(WaterEffect, ConstructionMakesTheOceanGridsTexturesAndSkyPlane) {
  EXPECT_EQ(gxxWaterEffect::s_instance, water.get());
  EXPECT_STREQ(water->GetName(), "Ocean simulation");
  EXPECT_TRUE(water->GetFlags() & 0x1);
  ASSERT_NE(dynamic_cast<gxxWaterEffectSkyPlane*>(water->GetFirstChild()), nullptr);
  EXPECT_TRUE(water->GetFirstChild()->GetFlags() & 0x1);
  EXPECT_EQ(g_oceanSimulation, water->GetOcean());
  EXPECT_EQ(g_oceanTexture, water->GetTextureA());
  EXPECT_EQ(g_oceanTexture2, water->GetTextureB());
  EXPECT_EQ(water->GetTextureA()->GetWidth(), 64);
  EXPECT_FLOAT_EQ(g_waterChoppyness, 0.032f);
  EXPECT_FLOAT_EQ(g_waterSizeZ, 0.002f);
  EXPECT_EQ(water->GetOcean()->m_choppiness, -0.15f);
  EXPECT_EQ(g_detailTexturePixelArray, nullptr);

  EXPECT_EQ(water->GetGrid(0, 0), nullptr);
  EXPECT_EQ(water->GetGrid(0, 1), nullptr);
  const int stripVertices[] = {0, 2112, 544, 144, 40};
  for (int level = 1; level < gxxWaterEffect::kLevelCount; ++level) {
    for (int k = 0; k < 2; ++k) {
      ASSERT_NE(water->GetGrid(level, k), nullptr);
      EXPECT_EQ(water->GetGrid(level, k)->GetStripVertexCount(), stripVertices[level]);
      // Each grid draws one of the ocean's two arrays of its level: the chain's first reference.
      EXPECT_EQ(water->GetGrid(level, k)->GetPacket()[4 * 7 + 1],
                platform::ee::BusAddress(water->GetOcean()->GetLevelArray(level, k)));
    }
  }

  water.reset();
  EXPECT_EQ(gxxWaterEffect::s_instance, nullptr);
  EXPECT_EQ(g_oceanSimulation, nullptr);
  EXPECT_EQ(g_oceanTexture, nullptr);
}

TEST_F(WaterEffect, AllPatchesFromTheCentreOutWithTheirLevelsAndSkirts) {
  LookDownFrom(0.33f, -0.47f, 100.0f);
  const std::vector<Patch> patches = RenderPatches();
  EXPECT_EQ(g_waterPatternOffsetX, 3);
  EXPECT_EQ(g_waterPatternOffsetY, 59);
  // All 81 lie within the draw distance (the farthest 5.66 tiles, about 36.2 units) and in view.
  ASSERT_EQ(patches.size(), 81u);
  const int order[] = {0, 1, -1, 2, -2, 3, -3, 4, -4};
  const float snappedX = 0.3f;
  const float snappedY = -0.5f;
  const float gap = 0.025f;  // the camera is well above the transition height
  for (int ky = 0; ky < 9; ++ky) {
    for (int kx = 0; kx < 9; ++kx) {
      const int px = order[kx];
      const int py = order[ky];
      const Patch& p = patches[ky * 9 + kx];
      SCOPED_TRACE(testing::Message() << "patch " << px << ", " << py);
      const float d = std::sqrt(static_cast<float>(px * px + py * py));
      const int level = px == 0 && py == 0 ? 1 : d < 2.0f ? 2 : d < 3.0f ? 3 : 4;
      const int skirt = 2 << (level - 1);
      const float bias = -0.0625f * static_cast<float>(1 << level);
      EXPECT_EQ(p.chain, Chain(level));
      EXPECT_NEAR(p.x, snappedX + (static_cast<float>(px) - 0.5f) * kTile + bias, 1e-4f);
      EXPECT_NEAR(p.y, snappedY + (static_cast<float>(py) - 0.5f) * kTile + bias, 1e-4f);
      EXPECT_FLOAT_EQ(p.z, -gap * static_cast<float>(skirt));
    }
  }
  // The centre's skirt is 2g, the ring at distance 3 and beyond 16g.
  EXPECT_FLOAT_EQ(patches[0].z, -0.05f);
  EXPECT_FLOAT_EQ(patches[80].z, -0.4f);
  EXPECT_FALSE(g_gxPS2Internal_useFastRenderPrimitiveTriangleStrip);
}

TEST_F(WaterEffect, SkirtsFollowTheCameraHeight) {
  const struct {
    float height;
    float gap;
  } cases[] = {
      {0.0f, 0.0f},      // at the water: no step at all
      {0.25f, 0.0125f},  // half way through the transition
      {3.0f, 0.025f},    // above it
      {-5.0f, -0.025f},  // below the water the coarser patches rise
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    LookAlongXFrom(0.33f, -0.47f, c.height);
    const std::vector<Patch> patches = RenderPatches();
    ASSERT_GT(patches.size(), 10u);
    for (const Patch& p : patches) {
      const int level = LevelOf(p.chain);
      ASSERT_GE(level, 1);
      EXPECT_FLOAT_EQ(p.z, -c.gap * static_cast<float>(2 << (level - 1)));
    }
  }
}

TEST_F(WaterEffect, PatchesOutsideTheViewOrBeyondTheDrawDistanceAreSkipped) {
  // Looking along +x from just above the water: nothing behind the camera is drawn, and the centre patch,
  // cut by the near plane, is clipped.
  LookAlongXFrom(0.33f, -0.47f, 0.5f);
  std::vector<Patch> patches = RenderPatches();
  ASSERT_FALSE(patches.empty());
  EXPECT_LT(patches.size(), 81u);
  EXPECT_EQ(patches[0].chain, Chain(1));
  EXPECT_EQ(patches[0].clip, 0x1B00003F);
  for (const Patch& p : patches) EXPECT_GT(p.x, 0.3f - 3.2f - 1.0f);

  // From above with a draw distance of 20 units: the 29 patches within 3.125 tiles.
  modelToCameraRows.clear();
  LookDownFrom(0.33f, -0.47f, 100.0f);
  g_waterDrawDistance = 20.0f;
  patches = RenderPatches();
  EXPECT_EQ(patches.size(), 29u);
  for (const Patch& p : patches) EXPECT_EQ(p.clip, 0);
}

// The ocean has no level-0 arrays, so asking for level 0 near the camera draws its finest grid instead of
// calling a grid that does not exist.
TEST_F(WaterEffect, AFinestLevelOfZeroDrawsTheFinestGridThereIs) {
  LookDownFrom(0.33f, -0.47f, 100.0f);
  g_waterMostDetailedLODToUse = 0;
  const std::vector<Patch> patches = RenderPatches();
  ASSERT_EQ(patches.size(), 81u);
  EXPECT_EQ(patches[0].chain, Chain(1));
  // Level 0 keeps its own skirt (2^0) and the mip-bias of grid 1.
  EXPECT_FLOAT_EQ(patches[0].z, -0.025f);
  EXPECT_NEAR(patches[0].x, 0.3f - 3.2f - 0.125f, 1e-4f);
}

TEST_F(WaterEffect, AlphaFadeUsesTheGamesShaderBlock) {
  LookDownFrom(0.33f, -0.47f, 100.0f);
  g_waterDrawDistance = 1.0f;  // the centre patch only
  RenderPatches();
  EXPECT_EQ(device.CallsNamed("SetShaderBlock"), std::vector<std::string>{"SetShaderBlock(0x2a)"});

  g_oceanAlphaFadeShaderBlock = 0x5B;
  g_alphaShaderFogNear = 0.0f;
  g_alphaShaderFogFar = 0.0f;
  RenderPatches();
  EXPECT_EQ(device.CallsNamed("SetShaderBlock"), std::vector<std::string>{"SetShaderBlock(0x5b)"});
  EXPECT_EQ(g_alphaShaderFogNear, 3.0f);
  EXPECT_EQ(g_alphaShaderFogFar, -10.0f);

  // The opaque sea has no alpha fade.
  g_waterTransparencyEnabled = false;
  RenderPatches();
  EXPECT_EQ(device.CallsNamed("SetShaderBlock"), std::vector<std::string>{"SetShaderBlock(0x2a)"});
}

TEST_F(WaterEffect, BackgroundsFollowTheCamera) {
  LookDownFrom(0.33f, -0.47f, 100.0f);
  RenderPatches();
  // 81 quads of side 2R (R = 204.8), then 4 levels of 4 bands.
  ASSERT_EQ(device.primitives.size(), 81u + 16u);
  const float r = 204.8f;
  const tsRecordedPrimitive& first = device.primitives[0];
  ASSERT_EQ(first.vertices.size(), 4u);
  EXPECT_EQ(first.pixelBlend, gxPixelBlend_Alpha);
  EXPECT_EQ(first.texture, water->GetTextureA());
  EXPECT_NEAR(first.vertices[0].x, 0.33f - 8.0f * r - r, 1e-2f);
  EXPECT_NEAR(first.vertices[3].y, -0.47f - 8.0f * r + r, 1e-2f);
  EXPECT_FLOAT_EQ(first.vertices[0].z, -0.5f);
  EXPECT_EQ(first.vertices[0].colour, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(first.vertices[0].u, -31.5f);
  EXPECT_FLOAT_EQ(first.vertices[3].v, 32.5f);
  // Their transform has no translation of its own.
  EXPECT_EQ(first.modelToCamera.row3.x, 0.0f);
  EXPECT_EQ(first.modelToCamera.row3.y, 0.0f);
  // Quads step outward along y within a row of x.
  EXPECT_NEAR(device.primitives[1].vertices[0].y - first.vertices[0].y, 2.0f * r, 1e-2f);

  // Second background, level 1 (L = 61.44), quadrant 1: (-L, L) turned once is (L, L).
  const tsRecordedPrimitive& band = device.primitives[81 + 4 + 1];
  ASSERT_EQ(band.vertices.size(), 6u);
  EXPECT_EQ(band.pixelBlend, gxPixelBlend_AlphaPremultiplied);
  EXPECT_EQ(band.texture, water->GetTextureA());
  const float l = 61.44f;
  EXPECT_NEAR(band.vertices[0].x, 0.33f + l, 1e-3f);
  EXPECT_NEAR(band.vertices[0].y, -0.47f + l, 1e-3f);
  EXPECT_NEAR(band.vertices[5].x, 0.33f + 4.0f * l, 1e-3f);
  EXPECT_NEAR(band.vertices[5].y, -0.47f - 4.0f * l, 1e-3f);
  EXPECT_FLOAT_EQ(band.vertices[0].z, -0.4f);
  EXPECT_EQ(band.vertices[0].colour, 0x80444444u);
  EXPECT_EQ(band.vertices[2].colour, 0xB0333333u);
  EXPECT_NEAR(band.vertices[0].u, (0.33f + l) / 2.0f / 20.0f - 3.0f / 64.0f, 1e-5f);
  EXPECT_NEAR(band.vertices[0].v, (-0.47f + l) / 2.0f / 20.0f - 59.0f / 64.0f, 1e-5f);

  g_waterNewBackground = false;
  RenderPatches();
  EXPECT_EQ(device.primitives.size(), 81u);
}

TEST_F(WaterEffect, GridsAndTexturesAlternateSoTheDrawnOnesWereJustWritten) {
  LookDownFrom(0.33f, -0.47f, 100.0f);
  g_waterDrawDistance = 1.0f;
  std::uint32_t drawnBefore = 0;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    gxTexturePS2* next = water->GetTextureB();
    const std::vector<Patch> patches = RenderPatches();
    ASSERT_EQ(patches.size(), 1u);
    // The grid called draws the array the update of this render wrote; the other one, drawn before, is
    // left alone while the previous list may still be read.
    const mlVector4D* written = water->GetOcean()->GetLevelArray(1, 1);
    const gxDynamicGrid* drawn = water->GetGrid(1, g_oceanBufferToggle2);
    EXPECT_EQ(patches[0].chain, platform::ee::BusAddress(drawn->GetPacket()));
    EXPECT_EQ(drawn->GetPacket()[4 * 7 + 1], platform::ee::BusAddress(written));
    EXPECT_NE(patches[0].chain, drawnBefore);
    drawnBefore = patches[0].chain;
    // The texture drawn is the one the update wrote into; the ocean writes the other next time.
    EXPECT_EQ(water->GetTextureA(), next);
    EXPECT_EQ(g_detailTexturePixelArray, water->GetTextureA()->ImageData(0)->data);
    EXPECT_EQ(g_detailTexturePixelArray2, water->GetTextureB()->ImageData(0)->data);
  }

  // Pixels: what the update of a render writes is what that render draws.
  std::uint32_t* drawnNext = water->GetTextureB()->ImageData(0)->data;
  std::uint32_t* other = water->GetTextureA()->ImageData(0)->data;
  std::fill(drawnNext, drawnNext + 64 * 64, 0xDEADBEEF);
  std::fill(other, other + 64 * 64, 0xFEEDFACE);
  RenderPatches();
  EXPECT_EQ(water->GetTextureA()->ImageData(0)->data, drawnNext);
  const std::uint32_t* table = &g_oceanLightingArray[0][0];
  for (int i = 0; i < 64 * 64; ++i) {
    ASSERT_NE(std::find(table, table + 32 * 32, drawnNext[i]), table + 32 * 32) << "texel " << i;
  }
  EXPECT_EQ(other[100], 0xFEEDFACEu);
}

TEST_F(WaterEffect, TransparencySwitchesTheLook) {
  const struct {
    bool enabled, carrier;
    float brightness;
    unsigned int background, deep;
    bool fade;
    int threshold;
    float alphaMin, alphaMax;
  } cases[] = {
      {true, false, 0.7f, 0xFF283850, 0xFF045018, true, 58, 0.3f, 0.9f},
      {true, true, 0.7f, 0xFF283850, 0xFF102848, true, 58, 0.3f, 0.9f},
      {false, true, 0.62f, 0xFF405078, 0xFF405078, false, 64, 0.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << c.carrier);
    g_oceanHack_isLevelAircraftCarrier = c.carrier;
    gxxWater_SetTransparencyEnabled(c.enabled);
    EXPECT_EQ(g_waterTextureBrightness, c.brightness);
    EXPECT_EQ(g_waterBackgroundColor, c.background);
    EXPECT_EQ(g_waterBackgroundColorDeep, c.deep);
    EXPECT_EQ(g_waterEnableAlphaFade, c.fade);
    EXPECT_EQ(g_oceanPixelBlendAlphaThreshold, c.threshold);
    EXPECT_EQ(g_waterAlphaMin, c.alphaMin);
    EXPECT_EQ(g_waterAlphaMax, c.alphaMax);
  }
}

TEST_F(WaterEffect, TheFirstRendersRandomiseTheSpectrumThenItStaysFixed) {
  LookDownFrom(0.33f, -0.47f, 100.0f);
  const int elements = gxxOceanSimulation::kPlaneElements;
  const std::complex<float>* h0 = water->GetOcean()->InitialAmplitudes();
  // Switched off before the first render: the constructor's spectrum stays.
  std::vector<std::complex<float>> constructed(h0, h0 + elements);
  RenderPatches();
  EXPECT_TRUE(std::equal(constructed.begin(), constructed.end(), h0));

  g_waterRandomise = 2;
  RenderPatches();
  EXPECT_EQ(g_waterRandomise, 1);
  EXPECT_FALSE(std::equal(constructed.begin(), constructed.end(), h0));
  EXPECT_GE(g_testWaveX, 28);
  EXPECT_LT(g_testWaveX, 36);
  EXPECT_GE(g_testWave.real(), 0.0f);
  EXPECT_LE(g_testWave.real(), 30.0f);
  EXPECT_LE(std::abs(g_waterWind.x), 30.0f);
  EXPECT_EQ(water->GetOcean()->m_wind.x, g_waterWind.x);
  EXPECT_EQ(water->GetOcean()->m_worldSize, g_waterWorldSize);
  // The new test wave is in the spectrum (times 1.8 outside the kept band).
  const std::complex<float> wave = h0[g_testWaveY * gxxOceanSimulation::kRowStride + g_testWaveX];
  EXPECT_TRUE(wave == g_testWave || wave == g_testWave * 1.8f);

  RenderPatches();
  EXPECT_EQ(g_waterRandomise, 0);
  const std::vector<std::complex<float>> fixed(h0, h0 + elements);
  RenderPatches();
  EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), h0));
}

TEST_F(WaterEffect, UpdatePlacesTheNodeAndTheAverageLevelIgnoresTheWaves) {
  g_waterPosition = mlVector3D(70.0f, 0.0f, 2.5f);
  g_waterAngle = 40.0f;
  g_waterScale = 3.5f;
  water->Update();
  EXPECT_FLOAT_EQ(water->GetLocalToParentTransform()->GetScale(), 3.5f);
  EXPECT_FLOAT_EQ(water->GetLocalToParentTransform()->GetTranslation().x, 70.0f);
  // Local +x turned 40 degrees about z.
  const mlVector3D axis = water->GetLocalToParentTransform()->TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(axis.x, 3.5f * std::cos(40.0f * 3.14159265f / 180.0f), 2e-3f);
  EXPECT_NEAR(axis.y, 3.5f * std::sin(40.0f * 3.14159265f / 180.0f), 2e-3f);
  EXPECT_FLOAT_EQ(water->GetAverageLevelInWorldSpace(), 2.5f);
  // The frame's time step goes to the ocean: its phase steps, once for the same step.
  water->SetTimeStep(0.05f);
  EXPECT_FLOAT_EQ(g_waterCurrentTimeStep, 0.075f);
  auto* raised = new gxSceneNode;
  raised->SetPosition(0.0f, 0.0f, 1.0f);
  raised->SetParent(&scene, gxSceneNode::kLastChild);
  water->SetParent(raised, gxSceneNode::kLastChild);
  EXPECT_FLOAT_EQ(water->GetAverageLevelInWorldSpace(), 3.5f);
}

}  // namespace
