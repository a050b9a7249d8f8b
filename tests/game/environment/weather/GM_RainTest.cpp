// The rain: the game-time step it moves by, the wrap of its patches inside the cube, its per-frame work (the
// first frame only records the time, a long step is clamped, a switched-off rain stays put and draws nothing)
// and its drawing on the console device through the "RainShader" block: each patch's drops as streaks on the
// pixels their ends project to, patches past the 23 of one context load drawn by a second load.
#include "game/environment/weather/GM_CheckSinceLastGameTime.h"
#include "game/environment/weather/GM_Rain.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/shaders/GM_Shader_Rain.h"
#include "files/data/DB_DictionaryManager.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/effects/GX_ParticleDrawState.h"
#include "graphics/scene/GX_SceneDisplayUtil.h"
#include "tests/support/TS_SceneScreenshot.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WeatherFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(RainStep, TheGameTimeStepIsRecordedFirstThenMeasuredAndClamped) {
  gmGameTime clock;
  clock.SetTickDuration(0.5f);
  clock.Tick();  // 0
  float last = -1.0f;
  float step = 7.0f;
  EXPECT_FALSE(CheckSinceLastGameTime(last, step)) << "no time before";
  EXPECT_EQ(last, 0.0f);
  EXPECT_EQ(step, 0.0f);
  EXPECT_TRUE(CheckSinceLastGameTime(last, step)) << "the clock stood still";
  EXPECT_EQ(step, 0.0f);
  clock.Tick();  // 0.5
  EXPECT_TRUE(CheckSinceLastGameTime(last, step));
  EXPECT_EQ(step, 0.13333334f);
  EXPECT_EQ(last, 0.5f);
  clock.SetTickDuration(0.1f);
  clock.Tick();  // 0.5 again: the new rate starts from now
  clock.Tick();  // 0.6
  EXPECT_TRUE(CheckSinceLastGameTime(last, step));
  EXPECT_FLOAT_EQ(step, 0.1f);
}

TEST(RainStep, APositionWrapsIntoTheCube) {
  const struct {
    float value, size, wrapped;
  } cases[] = {{-5, 80, 75}, {80, 80, 0}, {165, 80, 5}, {0, 80, 0}, {79.5f, 80, 79.5f}, {-160, 80, 0}, {30, 40, 30}};
  for (const auto& c : cases) EXPECT_EQ(gmRain::WrapIntoCube(c.value, c.size), c.wrapped) << c.value << " in " << c.size;
}

// The console device drawing a 90-degree view from the origin along +x (z up), the game's shaders started with
// the world effects loaded, the disc's weather with the camera's rain set by hand.
class RainScene : public SceneScreenshot {
 protected:
  void SetUp() override {
    SceneScreenshot::SetUp();
    AddCamera();
    dbDictionaryManager::Startup(true);
    ts::WriteWeatherFiles(root);
    weather = std::make_unique<gmWeatherManager>();
    weather->currentRain.particleCount = 30;
    weather->currentRain.fallSpeed = 60.0f;
    weather->currentRain.color = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
    gmShaderManager::Startup(false);
  }
  void TearDown() override {
    g_enableRain = true;
    updateViewPosition = true;
    gmShaderManager::Shutdown();
    weather.reset();
    dbDictionaryManager::Shutdown();
    gmWeatherTypes_ResetTables();
    g_gmWeatherManager_windVelocity = mlVector3D(0.0f, 0.0f, 0.0f);
    SceneScreenshot::TearDown();
  }
  // One frame drawing `node` as display list 22 would: the world effects' shaders, the camera's transform.
  void DrawRain(gxSceneNode& node) {
    RenderView([&] {
      gmShaderManager::GetInstance()->LoadShaderGroup(gmShaderGroup_WorldEffects);
      device->SetTransformModelToCamera(display->GetWorldToCamera(), 0);
      node.Render();
    });
  }
  // A rain node of one drop at the origin, white at full alpha, fading at 1000.
  static std::unique_ptr<gmRainNode> OneDropNode(int count, const mlVector4D* first, const mlVector4D* last) {
    auto node = std::make_unique<gmRainNode>();
    gxPrimitiveVertex drop{};
    node->SetRainData(gmShader_Rain::CreateRainPatch(&drop, 1), 1, gxColor(1, 1, 1, 1), 1000.0f, 128.0f);
    node->SetPatches(count, first, last);
    gmRainNode::SetOffset(mlVector3D(0, 0, 0));
    return node;
  }

  // The pixel whose square holds a world point's projection, as a line takes its pixels across its length.
  std::array<int, 2> Near(float x, float y, float z) const {
    mlVector2D screen(-1.0f, -1.0f);
    EXPECT_TRUE(display->TransformPointToScreen(mlVector3D(x, y, z), screen));
    return {static_cast<int>(std::floor(screen.x + 0.5f)), static_cast<int>(std::floor(screen.y + 0.5f))};
  }

  tsTempDataRoot root;
  std::unique_ptr<gmWeatherManager> weather;
};

// White at 128 (half the byte's range) blended over the background at alpha 128 x 0.99 (10 ahead with the fade
// at 1000).
constexpr std::uint32_t kDrop = 0x7E7E7E;

TEST_F(RainScene, AStreakLandsOnThePixelsItsEndsProjectTo) {
  // Patch 0 falls from 1 above to 1 below the view's centre line, 10 ahead; patch 1 runs across, 2 to the
  // left, 20 ahead and 3 up, offset by the cell corner (0, -1, 0) it is drawn at.
  const mlVector4D first[2] = {mlVector4D(10, 0, 1, 1), mlVector4D(20, 2, 3, 1)};
  const mlVector4D last[2] = {mlVector4D(10, 0, -1, 1), mlVector4D(20, 4, 3, 1)};
  std::unique_ptr<gmRainNode> node = OneDropNode(2, first, last);
  gmRainNode::SetOffset(mlVector3D(0, -1, 0));
  DrawRain(*node);
  const std::array<int, 2> top = Near(10, -1, 0.9f);
  EXPECT_EQ(At(top), kDrop);
  EXPECT_EQ(At(Near(10, -1, -0.9f)), kDrop);
  EXPECT_EQ(At(Near(10, -1, 0)), kDrop);
  EXPECT_EQ(At(Near(10, -1, 1.2f)), kSceneScreenshotBackground) << "beyond its start";
  EXPECT_EQ(At(Near(10, -1, -1.2f)), kSceneScreenshotBackground) << "beyond its end";
  EXPECT_EQ(At({top[0] + 2, top[1]}), kSceneScreenshotBackground);
  EXPECT_EQ(At({top[0] - 2, top[1]}), kSceneScreenshotBackground);
  EXPECT_EQ(At(Near(20, 1.5f, 3)), kDrop);
  EXPECT_EQ(At(Near(20, 2.5f, 3)), kDrop);
  EXPECT_EQ(At(Near(20, 0.5f, 3)), kSceneScreenshotBackground) << "short of its start";

  // No patches, or the rain switched off: nothing.
  for (int pass = 0; pass < 2; ++pass) {
    node->SetPatches(pass == 0 ? 0 : 2, first, last);
    g_enableRain = pass == 0;
    DrawRain(*node);
    EXPECT_EQ(At(Near(10, -1, 0)), kSceneScreenshotBackground) << pass;
  }
}

TEST_F(RainScene, ThirtyPatchesDrawAsABatchOf23AndABatchOf7) {
  // Patch i stands 10 ahead at y 3 - 0.2 i: thirty streaks side by side.
  std::vector<mlVector4D> first, last;
  for (int i = 0; i < 30; ++i) {
    const float y = 3.0f - 0.2f * static_cast<float>(i);
    first.emplace_back(10, y, 1, 1);
    last.emplace_back(10, y, -1, 1);
  }
  for (int count : {30, 23}) {
    std::unique_ptr<gmRainNode> node = OneDropNode(count, first.data(), last.data());
    DrawRain(*node);
    for (int i : {0, 22, 23, 29}) {
      EXPECT_EQ(At(Near(10, 3.0f - 0.2f * static_cast<float>(i), 0)), i < count ? kDrop : kSceneScreenshotBackground)
          << count << " patches, patch " << i;
    }
    EXPECT_EQ(g_rainContext.pendingCount, 0) << "each load takes its batch";
    EXPECT_EQ(g_model_to_world_first, first.data() + 23 * (count > 23 ? 1 : 0)) << "the last batch's start";
  }
}

TEST_F(RainScene, TheFirstFrameRecordsTheTimeThenPatchesMoveByTheClampedStepUnlessRainIsOff) {
  gmGameTime clock;
  clock.SetTickDuration(0.5f);
  clock.Tick();
  updateViewPosition = false;
  gmRain rain;
  gxSceneDisplayUtil::BuildFrustum(*display, rain.GetFrustum(), 100.0f);
  rain.SetFrustumBuilt();
  EXPECT_EQ(rain.GetPatchCount(), 30);
  EXPECT_EQ(rain.GetFadeDistance(), 85.0f);
  EXPECT_FLOAT_EQ(rain.GetAlpha(), 128.0f * 0.65f);
  const std::vector<mlVector4D> before(rain.GetStartPositions(), rain.GetStartPositions() + gmRain::c_patchCount);
  for (const mlVector4D& p : before) {
    EXPECT_TRUE(p.x >= 0 && p.x <= 80 && p.y >= 0 && p.y <= 80 && p.z >= 0 && p.z <= 80) << p.x << p.y << p.z;
    EXPECT_EQ(p.w, 1.0f);
  }

  rain.Render();
  EXPECT_EQ(rain.GetLastGameTime(), 0.0f);
  EXPECT_EQ(g_rainNodesDrawn, 0) << "nothing in the first frame";

  // Off: the time goes on being recorded, the patches stay.
  g_enableRain = false;
  clock.Tick();
  rain.Render();
  EXPECT_EQ(rain.GetLastGameTime(), 0.5f);
  EXPECT_EQ(rain.GetStartPositions()[0].z, before[0].z);

  // On, a step of 0.5 s: the patches fall 60 x 0.13333334, from last frame's ends (their starts wrapped).
  g_enableRain = true;
  clock.Tick();
  rain.Render();
  for (int i = 0; i < gmRain::c_patchCount; ++i) {
    EXPECT_EQ(rain.GetStartPositions()[i].z, before[static_cast<std::size_t>(i)].z) << i;
    EXPECT_FLOAT_EQ(rain.GetEndPositions()[i].z, before[static_cast<std::size_t>(i)].z - 60.0f * 0.13333334f) << i;
    EXPECT_EQ(rain.GetEndPositions()[i].x, before[static_cast<std::size_t>(i)].x) << "no wind";
  }
  // A view reaching 100 sees a few cells of 80 of the world's 512 x 512 x 512.
  EXPECT_GT(g_rainNodesDrawn, 0);
  EXPECT_LT(g_rainNodesDrawn, 40);

  // The next frame starts from those ends, wrapped back into the cube.
  const std::vector<mlVector4D> ends(rain.GetEndPositions(), rain.GetEndPositions() + gmRain::c_patchCount);
  clock.Tick();
  rain.Render();
  for (int i = 0; i < gmRain::c_patchCount; ++i) {
    EXPECT_EQ(rain.GetStartPositions()[i].z, gmRain::WrapIntoCube(ends[static_cast<std::size_t>(i)].z, 80.0f)) << i;
  }
}

}  // namespace
