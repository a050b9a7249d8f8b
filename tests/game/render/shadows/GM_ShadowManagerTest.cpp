// Projected shadows: the pool of five, the casters two characters get (offsets, capsules, projections), the
// frustum test that gives a caster back, the palette of the shadow texture and the episode's tolerance.
#include "game/render/shadows/GM_ShadowManager.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/displaylists/GM_DisplayList_StaticScene.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shadows/GM_ShadowCaster.h"
#include "game/render/shadows/GM_ShadowScene.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The comparison is bit for bit, so a true result means both projections hold identical bytes, and
// even a difference between 0.0 and -0.0 would count as unequal.
bool Same(const mlMatrix4x4& a, const mlMatrix4x4& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A started manager on the recording device.
class ShadowPool : public ::testing::Test {
 protected:
  ShadowPool() { manager.Startup(); }
  // This runs before the members are destroyed, so the actors that the pool's shadows point to are
  // still alive during Shutdown.
  ~ShadowPool() override { manager.Shutdown(); }
  // An actor standing at `at` with a tree sphere of radius 2 around its origin.
  anAnimationActor* Actor(const mlVector3D& at) {
    // The shadows keep raw actor pointers. Each actor has its own allocation, so its address stays
    // the same when the vector grows.
    actors.push_back(std::make_unique<anAnimationActor>());
    anAnimationActor* actor = actors.back().get();
    actor->SetPosition(at);
    actor->SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
    return actor;
  }
  // Declared ahead of the manager, the device exists before Startup and outlives Shutdown.
  tsRecordingDevice device;
  gmShadowManager manager;
  std::vector<std::unique_ptr<anAnimationActor>> actors;
};

// Slots are lent in pool order, and a sixth request returns null instead of taking one already
// lent. With the rest still lent, the freed slot must be the next one handed out.
TEST_F(ShadowPool, FiveAreLentAndAFreedOneComesBack) {
  std::vector<gmProjectedShadow*> lent;
  for (int i = 0; i < 5; ++i) lent.push_back(manager.AllocateProjectedShadow());
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(lent[i], &manager.GetProjectedShadows()[i]);
    EXPECT_TRUE(lent[i]->GetFlags() & gmProjectedShadow::c_inUse);
  }
  EXPECT_EQ(manager.AllocateProjectedShadow(), nullptr);
  manager.FreeProjectedShadow(lent[2]);
  // The mark left by the free makes the next user's first frame ignore the position stored for the
  // previous one.
  EXPECT_TRUE(lent[2]->GetFlags() & gmProjectedShadow::c_resetPosition);
  EXPECT_EQ(manager.AllocateProjectedShadow(), lent[2]);
  // Freeing null is accepted and must leave the pool as it was.
  manager.FreeProjectedShadow(nullptr);
  EXPECT_EQ(gmShadowManager::s_instance, &manager);
}

// A caster's offset is half the distance its actor moved since the previous Render, and it is
// added to the radius of the actor's sphere. The first frame has no previous position and the
// second no movement, so the radius stays 2 + 0 = 2 in both.
TEST_F(ShadowPool, AnUnmovedCasterHasNoOffsetAndEqualProjections) {
  gmProjectedShadow* shadow = manager.AllocateProjectedShadow();
  anAnimationActor* actor = Actor(mlVector3D(10, 0, 0));
  shadow->SetActor(actor);
  manager.Render();
  ASSERT_EQ(manager.GetCasterCount(), 1);
  const gmShadowCaster& caster = manager.GetCaster(0);
  EXPECT_FLOAT_EQ(caster.worldCapsule.GetRadius(), 2.0f);
  EXPECT_FLOAT_EQ(caster.worldCapsule.GetStart().x, 10.0f);
  EXPECT_TRUE(Same(caster.projectionMatrix1, caster.projectionMatrix2));
  // Still in the next frame.
  manager.Render();
  EXPECT_FLOAT_EQ(manager.GetCaster(0).worldCapsule.GetRadius(), 2.0f);
  EXPECT_TRUE(Same(manager.GetCaster(0).projectionMatrix1, manager.GetCaster(0).projectionMatrix2));
}

// The frames build on each other: each Render stores the position that the next one measures from,
// so the steps can't be reordered.
TEST_F(ShadowPool, MovementWidensTheCapsuleAndMovesTheSecondProjection) {
  gmProjectedShadow* shadow = manager.AllocateProjectedShadow();
  anAnimationActor* actor = Actor(mlVector3D(0, 0, 0));
  shadow->SetActor(actor);
  manager.Render();
  // 30 units in a frame: offset 15, the second projection the first.
  actor->SetPosition(30, 0, 0);
  manager.Render();
  EXPECT_FLOAT_EQ(manager.GetCaster(0).worldCapsule.GetRadius(), 17.0f);
  EXPECT_TRUE(Same(manager.GetCaster(0).projectionMatrix1, manager.GetCaster(0).projectionMatrix2));
  // 4 units: offset 2, the second projection half a frame back.
  actor->SetPosition(34, 0, 0);
  manager.Render();
  EXPECT_FLOAT_EQ(manager.GetCaster(0).worldCapsule.GetRadius(), 4.0f);
  EXPECT_FALSE(Same(manager.GetCaster(0).projectionMatrix1, manager.GetCaster(0).projectionMatrix2));
  // Given back and lent again: the first frame has no movement, however far the actor went.
  manager.FreeProjectedShadow(shadow);
  // SetActor isn't called again, so the shadow still has its actor after being freed and lent.
  EXPECT_EQ(manager.AllocateProjectedShadow(), shadow);
  // Measured from 34 the move would be 466, giving a radius of 2 + 233 = 235. The expected 2 shows
  // that the old position was dropped.
  actor->SetPosition(500, 0, 0);
  manager.Render();
  EXPECT_FLOAT_EQ(manager.GetCaster(0).worldCapsule.GetRadius(), 2.0f);
}

TEST_F(ShadowPool, OnlyTwoCastAndADisabledShadowGivesWay) {
  std::vector<gmProjectedShadow*> shadows;
  for (int i = 0; i < 3; ++i) {
    shadows.push_back(manager.AllocateProjectedShadow());
    shadows.back()->SetActor(Actor(mlVector3D(10.0f * i, 0, 0)));
  }
  manager.Render();
  EXPECT_EQ(manager.GetCasterCount(), 2);
  EXPECT_FLOAT_EQ(manager.GetCaster(1).worldCapsule.GetStart().x, 10.0f) << "the third in pool order casts none";
  // The disabled shadow keeps its place in the pool but no longer uses up a caster. The casters
  // stay packed from index 0, so those at 10 and 20 move up to 0 and 1.
  shadows[0]->Disable();
  manager.Render();
  EXPECT_EQ(manager.GetCasterCount(), 2);
  EXPECT_FLOAT_EQ(manager.GetCaster(0).worldCapsule.GetStart().x, 10.0f);
  EXPECT_FLOAT_EQ(manager.GetCaster(1).worldCapsule.GetStart().x, 20.0f);
}

TEST_F(ShadowPool, ACapsuleOutsideTheViewGivesItsCasterBack) {
  // The view looks along +x from the origin; the light shines down.
  gxSceneDisplay display;
  gxScene scene;
  auto* camera = new gxCamera;
  camera->SetParent(&scene, gxSceneNode::kLastChild);
  camera->SetFieldOfView(60.0f);
  camera->SetClipRange(0.5f, 1000.0f);
  gxViewport viewport(gxDeviceRect(0, 0, 640, 448));
  display.SetCamera(camera);
  display.SetViewport(&viewport);
  // Render takes no view as an argument, so this object must exist before the call for the frustum
  // test to take place.
  gmRenderingInfo info(display, nullptr, 0);
  // Being first in the pool, this shadow would hold caster 0. Its capsule falls straight down at x
  // = -50, behind the camera, so the caster goes to the next shadow.
  gmProjectedShadow* behind = manager.AllocateProjectedShadow();
  behind->SetActor(Actor(mlVector3D(-50, 0, 0)));
  gmProjectedShadow* ahead = manager.AllocateProjectedShadow();
  ahead->SetActor(Actor(mlVector3D(50, 0, 0)));
  manager.Render();
  ASSERT_EQ(manager.GetCasterCount(), 1);
  EXPECT_FLOAT_EQ(manager.GetCaster(0).worldCapsule.GetStart().x, 50.0f);
}

// The static-scene lists place a node's sphere in the view's frustum space (its model-to-camera matrix); the
// caster's camera capsule lies in that space too, so the node under a caster in view takes it and one beside
// it does not.
TEST_F(ShadowPool, InAViewTheCameraCapsuleMeetsTheListsSpheresWhereTheyLie) {
  gmDisplayListMemoryManager::Startup(307200);
  gxSceneDisplay display;
  gxScene scene;
  auto* camera = new gxCamera;
  camera->SetParent(&scene, gxSceneNode::kLastChild);
  camera->SetFieldOfView(60.0f);
  camera->SetClipRange(0.5f, 1000.0f);
  gxViewport viewport(gxDeviceRect(0, 0, 640, 448));
  display.SetCamera(camera);
  display.SetViewport(&viewport);
  {
    // The inner block ends the view before the display list memory is shut down.
    gmRenderingInfo info(display, nullptr, 0);
    manager.AllocateProjectedShadow()->SetActor(Actor(mlVector3D(50, 0, 0)));
    manager.Render();
    ASSERT_EQ(manager.GetCasterCount(), 1);
    // The caster's radius 2 and the node's 1 touch up to 3 units from the axis of the fall. The
    // first node lies on that axis, the others 20 units away, one sideways and one towards the
    // camera.
    const struct {
      mlVector3D centre;
      int casters;
    } cases[] = {{{50, 0, -5}, 1}, {{50, 20, -5}, 0}, {{30, 0, -5}, 0}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.centre.y);
      gmDisplayList_StaticScene list(false);
      gxMeshSurface mesh;
      mesh.SetFlags(mesh.GetFlags() | gmDisplayList_StaticScene::kReceivesShadows);
      mesh.SetBoundingVolume(gxBoundingVolume(c.centre, 1.0f));
      // The matrix has to come from the same view as the one rendered, or the sphere and the
      // capsule would be compared in different spaces.
      list.Add(mesh, info.GetWorldToCameraFrustumSpace(), 0x3F);
      gmDisplayListBase::Iterator it(list);
      auto* record = static_cast<gmDisplayList_StaticScene::StaticSceneData*>(it.Next());
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->shadowCasterCount, c.casters);
      list.Clear();
    }
  }
  gmDisplayListMemoryManager::Shutdown();
}

TEST_F(ShadowPool, TheStaticSceneRecordsTheCastersThatReachANode) {
  gmDisplayListMemoryManager::Startup(307200);
  // Two casters falling straight down (no view: their camera capsules are their world capsules).
  for (const float x : {10.0f, 20.0f}) manager.AllocateProjectedShadow()->SetActor(Actor(mlVector3D(x, 0, 0)));
  manager.Render();
  ASSERT_EQ(manager.GetCasterCount(), 2);
  // With a node radius of 1 the limit is again 3 from a caster's axis. The node at (20, 1) is 1
  // away from caster 1 and about 10 from caster 0. The last node is 9 above its caster, and the
  // capsule runs downwards from the actor, so it is missed.
  const struct {
    mlVector3D centre;
    std::vector<int> casters;
  } cases[] = {{{10, 0, -5}, {0}}, {{20, 1, -5}, {1}}, {{15, 0, -5}, {0, 1}}, {{40, 0, -5}, {}}, {{10, 0, 9}, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.centre.x);
    gmDisplayList_StaticScene list(false);
    gxMeshSurface mesh;
    mesh.SetFlags(mesh.GetFlags() | gmDisplayList_StaticScene::kReceivesShadows);
    // The node midway is 5 from both axes: a radius of 1 would reach neither, while 2 + 3.5 = 5.5
    // reaches both.
    mesh.SetBoundingVolume(gxBoundingVolume(c.centre, c.casters.size() == 2 ? 3.5f : 1.0f));
    // Without a view the capsules are in world space, so the node's sphere must stay there too.
    mlMatrix3x4 identity;
    identity.SetIdentity();
    list.Add(mesh, identity, 0x3F);
    gmDisplayListBase::Iterator it(list);
    auto* record = static_cast<gmDisplayList_StaticScene::StaticSceneData*>(it.Next());
    ASSERT_NE(record, nullptr);
    // The count is asserted first because the loop below reads that many entries of the record.
    ASSERT_EQ(record->shadowCasterCount, c.casters.size());
    for (std::size_t i = 0; i < c.casters.size(); ++i) EXPECT_EQ(record->shadowCasters[i], c.casters[i]);
    list.Clear();
  }
  gmDisplayListMemoryManager::Shutdown();
}

// Alpha is in the top byte and is cut to a whole number: half way, 128 x 0.6 = 76.8 gives 76. The
// last entry is 152, just under 255 x 0.6 = 153. The colour arguments fill the lower bytes from
// high to low, 0.2 x 255 = 51, 0.4 x 255 = 102 and 255.
TEST(ShadowCaster, ThePaletteRisesToSixTenthsOverTheShadowColour) {
  std::uint32_t palette[256];
  gmShadowCaster::BuildPalette(palette, 0.2f, 0.4f, 1.0f);
  EXPECT_EQ(palette[0] >> 24, 0u);
  EXPECT_EQ(palette[128] >> 24, 76u);
  EXPECT_EQ(palette[255] >> 24, 152u);
  EXPECT_EQ(palette[255] & 0xFFFFFFu, (51u << 16) | (102u << 8) | 255u);
  // A caster's start takes the environment's shadow colour.
  gmVisualEnvironmentState::Startup();
  gmShadowCaster caster;
  caster.Startup();
  EXPECT_EQ(caster.palette[255], 152u << 24) << "the default shadow colour is black";
  caster.Release();
  gmVisualEnvironmentState::Shutdown();
}

TEST(ShadowManager, TheToleranceFollowsTheEpisode) {
  tsRecordingDevice device;
  for (const int episode : {1, 2}) {
    // The episode must be set before Startup, which picks the tolerance from it.
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    gmShadowManager manager;
    manager.Startup();
    EXPECT_FLOAT_EQ(g_gmShader_BetwixtProjectedShadow_toleranceZ, episode == 1 ? -0.9f : -1.1f);
    EXPECT_EQ(manager.GetProjectedShadows().size(), 5u);
    EXPECT_STREQ(manager.GetShadowScene()->GetName(), "Shadow Scene");
    manager.Shutdown();
  }
  // The episode is global state, so it is put back to 0 for the tests that run afterwards.
  gmMetaGame::GetEpisodeData()->SetEpisode(0);
}

}  // namespace
