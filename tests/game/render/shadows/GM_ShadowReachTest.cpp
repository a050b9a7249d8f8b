// How far a projected shadow reaches along the light: the manager's projection for a caster of radius 1 (its
// frame 2 x 1 + 2 = 4 wide), through the projected-shadow shader's rows, into the program that draws the shadow
// on a receiver's vertices. A receiver vertex more than 2.2 frames (8.8 units; 1.8 frames, 7.2 units, in
// episode 1) beyond the caster's centre along the light takes none of it, however the receiver lies: under
// the caster or off its centre, on a slope, at a seam between two receivers, under a high light or a low one.
#include "animation/AN_AnimationActor.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/displaylists/GM_DisplayList_StaticScene.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shadows/GM_Shader_BetwixtProjectedShadow.h"
#include "game/render/shadows/GM_ShadowCaster.h"
#include "game/render/shadows/GM_ShadowManager.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneLighting.h"
#include "platform/vu/VU_GamePrograms.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_ShaderContext.h"
#include "tests/support/TS_VuStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace vp = platform::vu::packet;

constexpr std::uint32_t kBatch = vp::BufferAddress(0);
constexpr std::uint32_t kContext = vp::kFirstPackedContext;
constexpr float kRadius = 1.0f;
constexpr float kFrame = 2.0f * kRadius + 2.0f;

// The light travelling down at `elevation` degrees, heading along +x.
mlVector3D Light(float elevation) {
  const float a = elevation * 3.14159265f / 180.0f;
  return mlVector3D(std::cos(a), 0.0f, -std::sin(a));
}

// Where the light's ray through the caster's centre moved by `side` meets the height z.
mlVector3D Landing(const mlVector3D& centre, const mlVector3D& light, const mlVector3D& side, float z) {
  const mlVector3D from = centre + side;
  const float s = (from.z - z) / -light.z;
  return from + light * s;
}

class ShadowReach : public ::testing::Test {
 protected:
  ~ShadowReach() override {
    g_ps2ProjectionMatrices = m_matrices;
    g_parallelProjection = m_parallel;
    g_halfParallelFrustumWidth = m_halfWidth;
    g_ps2CurrentNearClip = m_near;
    g_ps2CurrentFarClip = m_far;
    g_modelToCamera = m_modelToCamera;
    gmShaderContextSource::ResetDefaults();
    gmMetaGame::GetEpisodeData()->SetEpisode(0);
    tsResetPlatform();
  }

  // The shadow's alpha at each point (world space) for a caster of radius 1 centred at `centre`, seen by a view
  // looking along +x at it, under `light`, in `episode`; `receivers` are spheres of static-scene nodes, each
  // of which must take the caster.
  std::vector<std::uint32_t> Alphas(int episode, const mlVector3D& light, const mlVector3D& centre,
                                    const std::vector<mlVector3D>& points,
                                    const std::vector<mlxSphere>& receivers = {}) {
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    tsRecordingDevice device;
    gmShadowManager manager;
    manager.Startup();
    // The console device's parallel projection of the caster's frame, as the shadow render leaves it.
    g_parallelProjection = true;
    g_halfParallelFrustumWidth = kFrame / 2.0f;
    g_ps2CurrentNearClip = -kFrame;
    g_ps2CurrentFarClip = kFrame;
    SetupSonyCameraContext();
    anAnimationActor actor;
    actor.SetPosition(centre);
    actor.SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0, 0, 0), kRadius));
    {
      gmDisplayListMemoryManager::Startup(307200);
      gxSceneDisplay display;
      gxScene scene;
      scene.GetEnvironment()->GetLighting()->SetLightState(light, gxColor(1, 1, 1, 1), 0.0f, 1.0f);
      auto* camera = new gxCamera;
      camera->SetParent(&scene, gxSceneNode::kLastChild);
      camera->SetPosition(centre + mlVector3D(-30, 0, 0));
      camera->SetFieldOfView(60.0f);
      camera->SetClipRange(0.5f, 1000.0f);
      gxViewport viewport(gxDeviceRect(0, 0, 640, 448));
      display.SetCamera(camera);
      display.SetViewport(&viewport);
      gmRenderingInfo info(display, nullptr, 0);
      manager.AllocateProjectedShadow()->SetActor(&actor);
      manager.Render();
      EXPECT_EQ(manager.GetCasterCount(), 1);
      for (const mlxSphere& sphere : receivers) {
        gmDisplayList_StaticScene list(false);
        gxMeshSurface mesh;
        mesh.SetFlags(mesh.GetFlags() | gmDisplayList_StaticScene::kReceivesShadows);
        mesh.SetBoundingVolume(gxBoundingVolume(sphere.GetCentre(), sphere.GetRadius()));
        list.Add(mesh, info.GetWorldToCameraFrustumSpace(), 0x3F);
        gmDisplayListBase::Iterator it(list);
        const auto* record = static_cast<gmDisplayList_StaticScene::StaticSceneData*>(it.Next());
        EXPECT_TRUE(record != nullptr && record->shadowCasterCount == 1) << "a receiver the caster misses";
        list.Clear();
      }
    }
    gmDisplayListMemoryManager::Shutdown();
    const gmShadowCaster& caster = manager.GetCaster(0);
    g_gmBetwixtShadow_ProjectionMatrix1 = caster.projectionMatrix1;
    g_gmBetwixtShadow_ProjectionMatrix2 = caster.projectionMatrix2;
    g_gmBetwixtShadow_Intensity = 1.0f;
    // The receivers' vertices in world space.
    g_modelToCamera = mlMatrix4x4Identity;
    gmShader_BetwixtProjectedShadow shader;
    const std::vector<float> rows = ts::LoadShaderContext(shader).floats;
    manager.Shutdown();
    EXPECT_EQ(rows.size(), 4u * gmShader_BetwixtProjectedShadow::kContextSize);

    ts::PrepareVuStage();
    platform::vu::RegisterGamePrograms();
    for (std::size_t r = 0; r + 3 < rows.size(); r += 4)
      ts::WriteVu1Floats(kContext + static_cast<std::uint32_t>(r / 4), rows[r], rows[r + 1], rows[r + 2], rows[r + 3]);
    const auto count = static_cast<std::uint32_t>(points.size());
    const std::uint32_t header[4] = {count | vp::kHeaderFlag, vp::kLayoutNormals, 0, 0};
    ts::WriteVu1(kBatch, header, 1);
    const float row = vp::RowFloat(4);
    for (std::uint32_t i = 0; i < count; ++i) {
      ts::WriteVu1Floats(kBatch + 1 + 3 * i, row, row, 1, 0);
      ts::WriteVu1Floats(kBatch + 2 + 3 * i, 0, 0, 0, 0);
      ts::WriteVu1Floats(kBatch + 3 + 3 * i, points[i].x, points[i].y, points[i].z, 1.0f);
    }
    ts::RunVuStage("gmShaderMicrocode_BetwixtProjectedShadow", kBatch, kContext);
    std::vector<std::uint32_t> alphas;
    m_st.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      alphas.push_back(ts::Vu1Quadword(kBatch + 2 + 3 * i)[3]);
      const auto* st = reinterpret_cast<const float*>(ts::Vu1Quadword(kBatch + 1 + 3 * i));
      m_st.push_back({vp::DecodeFraction(st[0], row), vp::DecodeFraction(st[1], row)});
    }
    return alphas;
  }

  // The points' coordinates in the shadow texture, from the last Alphas.
  std::vector<std::vector<float>> m_st;
  gxPS2ProjectionMatrices m_matrices = g_ps2ProjectionMatrices;
  bool m_parallel = g_parallelProjection;
  float m_halfWidth = g_halfParallelFrustumWidth;
  float m_near = g_ps2CurrentNearClip;
  float m_far = g_ps2CurrentFarClip;
  mlMatrix4x4 m_modelToCamera = g_modelToCamera;
};

// Two receivers under the caster, the upper within its reach, the lower beyond it: both are in the shadow's
// capsule (which runs on without end along the light), but only the upper takes the shadow, wherever under the
// caster's frame the vertex lies and whether the light falls steeply or low.
TEST_F(ShadowReach, TheUpperOfTwoReceiversTakesTheShadowAndTheLowerDoesNot) {
  const mlVector3D centre(0, 0, 3);
  const struct {
    const char* what;
    float elevation;  // of the light, degrees
    mlVector3D side;  // from the ray through the caster's centre
    float upper, lower;
  } cases[] = {
      {"straight down, under the centre", 90.0f, {0, 0, 0}, 0.0f, -10.0f},
      {"straight down, off the centre", 90.0f, {0.8f, -0.5f, 0}, 0.0f, -10.0f},
      {"straight down, at the frame's corner", 90.0f, {-1.4f, 1.4f, 0}, 2.0f, -6.5f},
      // At 20 degrees the upper ground 1.2 below the centre lies 3.5 along the light, the lower (4 below) 11.7.
      {"a low light", 20.0f, {0, 0, 0}, 1.8f, -1.0f},
      {"a low light, off the centre", 20.0f, {0, 0.9f, 0.3f}, 1.8f, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const mlVector3D light = Light(c.elevation);
    const mlVector3D upper = Landing(centre, light, c.side, c.upper);
    const mlVector3D lower = Landing(centre, light, c.side, c.lower);
    const std::vector<mlxSphere> receivers = {mlxSphere(mlVector3D(upper.x, upper.y, c.upper), 2.0f),
                                              mlxSphere(mlVector3D(lower.x, lower.y, c.lower), 2.0f)};
    EXPECT_EQ(Alphas(2, light, centre, {upper, lower}, receivers), (std::vector<std::uint32_t>{128, 0}));
    // Both land on the same texel: the texture itself would shadow the lower one too.
    ASSERT_EQ(m_st.size(), 2u);
    for (int k = 0; k < 2; ++k) {
      EXPECT_GT(m_st[0][k], 0.0f);
      EXPECT_LT(m_st[0][k], 1.0f);
      EXPECT_NEAR(m_st[1][k], m_st[0][k], 1e-3f);
    }
  }
}

// A slope falling away from the caster, and two receivers meeting in a seam under it: the slope's vertices take
// the shadow down to its reach and no further (its faces fade out between), the seam's vertices on both sides
// take it alike.
TEST_F(ShadowReach, ASlopeTakesItDownToItsReachAndBothSidesOfASeamTakeIt) {
  const mlVector3D centre(0, 0, 3);
  {
    SCOPED_TRACE("a slope under a steep light, falling 1 in 1 along +x");
    // Depths along the light: 3.5, 6, 8.5, 9 and 11.
    std::vector<mlVector3D> slope;
    for (const float x : {0.5f, 3.0f, 5.5f, 6.0f, 8.0f}) slope.push_back(mlVector3D(x, 0.3f, -x));
    EXPECT_EQ(Alphas(2, Light(90.0f), centre, slope), (std::vector<std::uint32_t>{128, 128, 128, 0, 0}));
  }
  {
    SCOPED_TRACE("a slope under a low light");
    // A face rising towards the light, its foot 4 below the centre: along the light 3.5 at the top and 11.7
    // at the foot.
    const mlVector3D light = Light(20.0f);
    const mlVector3D top = Landing(centre, light, {0, 0.5f, 0}, 1.8f);
    const mlVector3D foot = Landing(centre, light, {0, 0.5f, 0}, -1.0f);
    const mlVector3D middle = (top + foot) * 0.5f;
    EXPECT_EQ(Alphas(2, light, centre, {top, middle, foot}), (std::vector<std::uint32_t>{128, 128, 0}));
  }
  {
    SCOPED_TRACE("a seam along y = 0 under the caster, at ground level and far below");
    const std::vector<mlVector3D> seam = {{-1, 0, 0}, {1, 0, 0}, {-1, -1, 0}, {1, 1, 0}, {0, 0, -12}, {1, 1, -12}};
    const std::vector<mlxSphere> receivers = {mlxSphere(mlVector3D(0, -1, 0), 1.5f),
                                              mlxSphere(mlVector3D(0, 1, 0), 1.5f)};
    EXPECT_EQ(Alphas(2, Light(90.0f), centre, seam, receivers), (std::vector<std::uint32_t>{128, 128, 128, 128, 0, 0}));
  }
}

// The episode's tolerance sets the reach: 2.2 frames (8.8 units) in general, 1.8 frames (7.2) in episode 1.
TEST_F(ShadowReach, TheEpisodesToleranceSetsTheReach) {
  const mlVector3D centre(0, 0, 3);
  const struct {
    int episode;
    float depth;  // below the centre, the light straight down
    std::uint32_t alpha;
  } cases[] = {{2, 8.6f, 128}, {2, 9.0f, 0}, {1, 7.0f, 128}, {1, 7.4f, 0}, {1, 8.6f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "episode " << c.episode << ", " << c.depth << " below");
    EXPECT_EQ(Alphas(c.episode, Light(90.0f), centre, {mlVector3D(0.5f, 0.5f, 3.0f - c.depth)}),
              (std::vector<std::uint32_t>{c.alpha}));
  }
}

}  // namespace
