// Tree collision over a fixture ecosystem: trees in the frustum take the 150 instances, trees the previous
// frustum held are left alone, trees that leave give their clones back, the trees near the observer weigh
// in, and a frame allocates nothing.
#include "game/flow/collision/GM_EcoCollisionSystem.h"

#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/data/DB_DictionaryManager.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/flow/UT_DirectoryContext.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "sound/game/GM_SoundSystem3.h"
#include "tests/support/TS_EcoForest.h"
#include "tests/support/TS_StripScene.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

namespace {
// Counts the allocations made while the count is on.
bool g_ecoCountAllocations = false;
long g_ecoAllocations = 0;
}  // namespace

// The C library's blocks throughout: the compiler cannot see that the two pairs match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_ecoCountAllocations) ++g_ecoAllocations;
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
// The library's temporary buffers come from the nothrow form and go back through the plain delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_ecoCountAllocations) ++g_ecoAllocations;
  return std::malloc(size != 0 ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
#pragma GCC diagnostic pop

namespace {

constexpr int kTree = 0;
constexpr int kTreeWithoutModel = 1;
constexpr int kTreeWithUnknownMaterial = 3;

class EcoCollision : public ::testing::Test {
 protected:
  void SetUp() override {
    gmCollisionManager::Startup();
    plCollisionSceneDynamic::SetMaskRange(-2000.0f, 2000.0f, -2000.0f, 2000.0f);
    gmVisualEnvironmentState::Startup();
    gmVisualEnvironmentState::s_instance->SetSunDirection(mlVector3D(0.0f, 0.0f, -1.0f));
    ecoObjectTypeInfo& tree = collection.GetType(kTree);
    tree.collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3D(0.0f, 0.0f, 1.0f), 0.5f);
    tree.modelName = "EcoTree";
    // Trees report the sprite's own scale.
    tree.masterScale = 1.0f / instanceScaleFactor;
    collection.GetType(kTreeWithoutModel).modelName = "EcoTree";
    collection.GetType(kTreeWithUnknownMaterial).collisionModel =
        std::make_unique<plCollisionModelSphere>(mlVector3DZero, 0.5f);
    collection.GetType(kTreeWithUnknownMaterial).modelName = "NoSuchMaterial";
    dynamic = gmCollisionSceneManager::GetInstance()->GetCollisionSceneDynamic();
  }
  void TearDown() override {
    system.reset();
    gmVisualEnvironmentState::Shutdown();
    gmCollisionManager::Shutdown();
  }

  // The trees planted, then the system made over them.
  void Make() {
    tsPlantForest(*collection.GetQuadtree(), trees);
    system = std::make_unique<gmEcoCollisionSystem>(*dynamic, collection);
    system->SetStarted();
  }

  // Looking along +x (or -x) from the origin: x from 1 to 150, |y| and |z| below x.
  static mlxFrustum Frustum(bool forwards = true) {
    mlxFrustum frustum;
    mlTransform place;
    if (!forwards) place.SetRotation(mlQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    frustum.SetTransform(place);
    frustum.SetNear(1.0f);
    frustum.SetFar(150.0f);
    frustum.SetHorizontalTangent(1.0f);
    return frustum;
  }

  // Every active instance's object leads back to it; the clones in use are the active objects' models.
  void ExpectConsistent() const {
    int inUse = 0;
    for (int i = 0; i < system->GetActiveCount(); ++i) {
      const gmEcoCollisionInstance& instance = system->GetInstance(i);
      ASSERT_NE(instance.object, nullptr);
      EXPECT_EQ(instance.object->messageHandler, &instance.handler) << i;
      EXPECT_EQ(instance.handler.instance, &instance) << i;
      EXPECT_TRUE(instance.object->IsActive()) << i;
      EXPECT_EQ(instance.object->material, gmCollisionMaterial::s_cmEcoTree) << i;
    }
    for (int i = system->GetActiveCount(); i < gmEcoCollisionSystem::c_maxInstances; ++i) {
      const gmEcoCollisionInstance& instance = system->GetInstance(i);
      EXPECT_FALSE(instance.object->IsActive()) << i;
      EXPECT_EQ(instance.object->worldModel, nullptr) << i;
      EXPECT_EQ(instance.type, nullptr) << i;
    }
    inUse = system->GetType(kTree).GetClonesInUse();
    EXPECT_EQ(inUse, system->GetActiveCount());
  }

  ecoCollection collection;
  std::vector<tl::EcoTree> trees;
  plCollisionSceneDynamic* dynamic = nullptr;
  std::unique_ptr<gmEcoCollisionSystem> system;
};

TEST_F(EcoCollision, TypesCollideOnlyWithAModelAndAMaterial) {
  Make();
  EXPECT_EQ(system->GetType(kTree).GetPoolCount(), 150);
  EXPECT_EQ(system->GetType(kTree).GetMaterial(), gmCollisionMaterial::s_cmEcoTree);
  for (const int type : {kTreeWithoutModel, kTreeWithUnknownMaterial, 9}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(system->GetType(type).GetMaterial(), nullptr);
    EXPECT_EQ(system->GetType(type).GetPoolCount(), 0);
  }
  EXPECT_EQ(dynamic->GetObjectCount(), 150) << "one object per instance, made with the system";
  for (const int type : {kTreeWithoutModel, kTreeWithUnknownMaterial})
    trees.push_back(tsEcoTree({10.0f, 0.0f, 0.0f}, type, 1.0f));
  system->Update(mlVector3DZero, Frustum());
  EXPECT_EQ(system->GetActiveCount(), 0);
}

TEST_F(EcoCollision, AHundredAndFiftyOneTreesGiveAHundredAndFiftyInstances) {
  for (int i = 0; i < 151; ++i) trees.push_back(tsEcoTree({20.0f + 0.5f * i, static_cast<float>(i % 7) - 3.0f, 0.0f}, kTree, 1.0f));
  trees.push_back(tsEcoTree({-20.0f, 0.0f, 0.0f}, kTree, 1.0f));  // behind the camera
  Make();
  system->Update(mlVector3DZero, Frustum());
  EXPECT_EQ(system->GetActiveCount(), 150);
  ExpectConsistent();
  // Trees the previous frustum held are neither promoted again nor dropped.
  const plCollisionSceneDynamic_Object* first = system->GetInstance(0).object;
  system->Update(mlVector3DZero, Frustum());
  EXPECT_EQ(system->GetActiveCount(), 150);
  EXPECT_EQ(system->GetInstance(0).object, first);
  EXPECT_EQ(system->GetType(kTree).GetClonesInUse(), 150);
  // A tree's object stands where the tree does, scaled, and blocks a line through it.
  const gmEcoCollisionInstance& some = system->GetInstance(7);
  EXPECT_EQ(some.object->transform.GetTranslation().x, some.position.x);
  EXPECT_FALSE(
      gmSoundSystem3::Hooks().lineOfSight(some.position + mlVector3D(0, -3, 1), some.position + mlVector3D(0, 3, 1)));
  int active = 0;
  float radius = 0.0f;
  EXPECT_FALSE(gmSoundSystem3::Hooks().getEcosystemTrees(active, radius)) << "this system is not the manager's";
}

TEST_F(EcoCollision, TreesLeavingTheFrustumGiveTheirClonesBack) {
  for (int i = 0; i < 30; ++i) trees.push_back(tsEcoTree({5.0f + 3.0f * i, 0.0f, 0.0f}, kTree, 1.0f));
  for (int i = 0; i < 10; ++i) trees.push_back(tsEcoTree({-5.0f - 3.0f * i, 1.0f, 0.0f}, kTree, 2.0f));
  Make();
  system->Update(mlVector3DZero, Frustum());
  ASSERT_EQ(system->GetActiveCount(), 30);
  const mlVector3D through = system->GetInstance(3).position;
  // Turned round: the thirty leave (removed while the frame's frustum still looks ahead, so they go one
  // frame later), the ten behind come in.
  system->Update(mlVector3DZero, Frustum(false));
  EXPECT_EQ(system->GetActiveCount(), 40);
  system->Update(mlVector3DZero, Frustum(false));
  EXPECT_EQ(system->GetActiveCount(), 10);
  ExpectConsistent();
  for (int i = 0; i < system->GetActiveCount(); ++i) EXPECT_LT(system->GetInstance(i).position.x, 0.0f);
  EXPECT_TRUE(gmSoundSystem3::Hooks().lineOfSight(through + mlVector3D(0, -3, 1), through + mlVector3D(0, 3, 1)))
      << "a tree that left no longer blocks";
  // Back again; the pool's clones go round without new ones.
  system->Update(mlVector3DZero, Frustum());
  system->Update(mlVector3DZero, Frustum());
  EXPECT_EQ(system->GetActiveCount(), 30);
  ExpectConsistent();
  EXPECT_EQ(system->GetType(kTree).GetPoolCount(), 150);
}

TEST_F(EcoCollision, RemovingAnInstanceKeepsEveryObjectWithItsOwnInstance) {
  for (int i = 0; i < 6; ++i) trees.push_back(tsEcoTree({10.0f + i, 0.0f, 0.0f}, kTree, 1.0f));
  Make();
  system->Update(mlVector3DZero, Frustum());
  ASSERT_EQ(system->GetActiveCount(), 6);
  const mlVector3D last = system->GetInstance(5).position;
  system->RemoveInstance(1);
  EXPECT_EQ(system->GetActiveCount(), 5);
  EXPECT_EQ(system->GetInstance(1).position.x, last.x) << "the last one took its place";
  ExpectConsistent();
  system->RemoveInstance(4);
  system->RemoveInstance(0);
  EXPECT_EQ(system->GetActiveCount(), 3);
  ExpectConsistent();
}

TEST_F(EcoCollision, TreesNearTheObserverWeighIn) {
  // The observer stands 5 along the sun from the target: with the sun straight down, 5 below it.
  struct Case {
    float distance;
    float weight;
  };
  const Case cases[] = {{0.0f, 1.0f},
                        {10.0f, 2.0f / 1.5f - 1.0f},
                        {19.0f, 2.0f / (1.0f + 19.0f / 20.0f) - 1.0f},
                        {20.0f, 0.0f},
                        {40.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    trees.clear();
    const mlVector3D tree(30.0f + c.distance, 0.0f, 0.0f);
    trees.push_back(tsEcoTree(tree, kTree, 1.0f));
    Make();
    const mlVector3D target(30.0f, 0.0f, 5.0f);
    system->Update(target, Frustum());
    system->Update(target, Frustum());
    EXPECT_NEAR(g_gmEcoTreeEffectWeight, c.weight, 1e-5f);
    EXPECT_NEAR(system->GetNearestDistance(), c.distance, 1e-4f);
    system.reset();
  }
  // Two near trees add up.
  trees.clear();
  trees.push_back(tsEcoTree({30.0f, 0.0f, 0.0f}, kTree, 1.0f));
  trees.push_back(tsEcoTree({30.0f, 10.0f, 0.0f}, kTree, 1.0f));
  Make();
  system->Update({30.0f, 0.0f, 5.0f}, Frustum());
  system->Update({30.0f, 0.0f, 5.0f}, Frustum());
  EXPECT_NEAR(g_gmEcoTreeEffectWeight, 1.0f + (2.0f / 1.5f - 1.0f), 1e-5f);
  EXPECT_EQ(g_gmSunDirection.z, -1.0f);
}

TEST_F(EcoCollision, NothingHappensUntilStarted) {
  trees.push_back(tsEcoTree({10.0f, 0.0f, 0.0f}, kTree, 1.0f));
  tsPlantForest(*collection.GetQuadtree(), trees);
  system = std::make_unique<gmEcoCollisionSystem>(*dynamic, collection);
  system->Update(mlVector3DZero, Frustum());
  EXPECT_EQ(system->GetActiveCount(), 0);
  system->SetStarted();
  system->Update(mlVector3DZero, Frustum());
  EXPECT_EQ(system->GetActiveCount(), 1);
}

TEST_F(EcoCollision, AFrameAllocatesNothing) {
  for (int i = 0; i < 200; ++i) trees.push_back(tsEcoTree({2.0f + 0.7f * i, static_cast<float>(i % 5), 0.0f}, kTree, 1.0f));
  for (int i = 0; i < 100; ++i) trees.push_back(tsEcoTree({-2.0f - 0.7f * i, static_cast<float>(i % 3), 0.0f}, kTree, 1.0f));
  Make();
  const mlxFrustum ahead = Frustum(), behind = Frustum(false);
  system->Update(mlVector3DZero, ahead);
  g_ecoAllocations = 0;
  g_ecoCountAllocations = true;
  for (int frame = 0; frame < 12; ++frame) system->Update({0.0f, 0.0f, 5.0f}, frame % 4 < 2 ? behind : ahead);
  g_ecoCountAllocations = false;
  EXPECT_EQ(g_ecoAllocations, 0);
  ExpectConsistent();
  // The count does see an allocation.
  g_ecoCountAllocations = true;
  std::vector<int> probe(static_cast<std::size_t>(8 + g_ecoAllocations));
  g_ecoCountAllocations = false;
  EXPECT_EQ(g_ecoAllocations, 1);
  EXPECT_EQ(probe.size(), 8u);
}

// Through the level's loading: the system exists only for an ecosystem in mode 1 with its collection, and
// the sound reads its count and radius.
TEST(EcoCollisionLevel, TheLevelMakesItForAPromotingEcosystemOnly) {
  tsTempDataRoot root;
  root.Write("CollisionScene.CollisionScene",
             ts::WriteStripSceneFile({ts::FlatStrip(-50, -50, 50, 50, 0, "Floor")}, {"Floor"}, true));
  ecoCollection collection;
  collection.GetType(0).collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3DZero, 0.5f);
  collection.GetType(0).modelName = "EcoTree";
  tsPlantForest(*collection.GetQuadtree(), {tsEcoTree({10.0f, 0.0f, 0.0f}, 0, 1.0f)});
  // A collection with its quadtree is a forest (mode 1); without a collection the mode is 0.
  struct Case {
    bool manager;
    bool withCollection;
    bool enabled;
    bool made;
  };
  const Case cases[] = {
      {true, true, true, true}, {true, false, true, false}, {false, false, true, false}, {true, true, false, false}};
  dbDictionaryManager::Startup(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.manager) + std::to_string(c.withCollection) + std::to_string(c.enabled));
    if (c.manager) {
      gmEcosystemManager_Startup();
      gmEcosystemManager::s_instance->SetCollection(c.withCollection ? &collection : nullptr);
      EXPECT_EQ(gmEcosystemManager::s_instance->GetEcosystemMode(), c.withCollection ? 1 : 0);
    }
    g_enableEcoCollision = c.enabled;
    gmCollisionManager::Startup();
    gmCollisionSceneManager& manager = *gmCollisionSceneManager::GetInstance();
    manager.LoadCollisionScene();
    EXPECT_EQ(manager.GetEcoCollisionSystem() != nullptr, c.made);
    int active = -1;
    float radius = -1.0f;
    EXPECT_EQ(gmSoundSystem3::Hooks().getEcosystemTrees(active, radius), c.made);
    if (c.made) {
      EXPECT_EQ(active, 0);
      EXPECT_EQ(radius, 100.0f);
    }
    gmCollisionManager::Shutdown();
    gmEcosystemManager_Shutdown();
    g_enableEcoCollision = true;
  }
  dbDictionaryManager::Shutdown();
}

// View 0's camera gives the frustum, started 10 / tan(half the field of view) behind it so that trees beside
// the camera are in it; the manager's update takes player 0 (whom the camera follows) as the target.
TEST_F(EcoCollision, TheCamerasFrustumReachesBesideAndBehindTheCamera) {
  mlxFrustum frustum;
  EXPECT_FALSE(gmEcoCollisionSystem::BuildCameraFrustum(frustum)) << "no views";
  gxScene scene;
  gmPlayerManager::SetPlayer(
      std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(-2.0f, 1.0f, 0.0f), 0.0f, 1.0f));
  {
    gmViewManager views;
    views.CreateView(1, &scene);
    views.ActivateAllViews();
    // No camera script runs: the camera stays where it is put.
    gxCamera* camera = views.GetCamera(0);
    camera->SetPosition(-12.0f, 0.0f, 4.0f);
    camera->SetFieldOfView(60.0f);
    views.Update(0.1f);
    ASSERT_TRUE(gmEcoCollisionSystem::BuildCameraFrustum(frustum));
    const float back = 10.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(frustum.GetNear(), 1.0f + back, 1e-3f);
    EXPECT_NEAR(frustum.GetFar(), 150.0f + back, 1e-3f);
    EXPECT_NEAR(frustum.GetHorizontalTangent(), std::tan(30.0f * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_NEAR(frustum.GetTransform().GetTranslation().x, -12.0f - back, 1e-3f);
    struct Case {
      mlVector3D point;
      bool inside;
    };
    const Case cases[] = {
        {{-10.0f, 9.0f, 4.0f}, true},    // beside the camera
        {{-10.0f, 12.0f, 4.0f}, false},  // too far aside
        {{-11.5f, 0.0f, 4.0f}, false},   // behind the near plane, a unit before the camera
        {{130.0f, 0.0f, 4.0f}, true},   {{140.0f, 0.0f, 4.0f}, false},  // past the far plane
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.point.x + c.point.y);
      EXPECT_EQ(frustum.Test(c.point) != mlxFrustum::kOutside, c.inside);
    }
    // Through the manager: the level's ecosystem, the trees near player 0.
    trees.push_back(tsEcoTree({-10.0f, 9.0f, 4.0f}, kTree, 1.0f));
    trees.push_back(tsEcoTree({-2.0f, 1.0f, 0.0f}, kTree, 1.0f));
    tsPlantForest(*collection.GetQuadtree(), trees);
    gmEcosystemManager_Startup();
    gmEcosystemManager::s_instance->SetCollection(&collection);
    // The scene file is written while no collision scene runs.
    gmCollisionManager::Shutdown();
    tsTempDataRoot root;
    root.Write("CollisionScene.CollisionScene",
               ts::WriteStripSceneFile({ts::FlatStrip(-50, -50, 50, 50, 0, "Floor")}, {"Floor"}, true));
    dbDictionaryManager::Startup(true);
    gmCollisionManager::Startup();
    gmCollisionSceneManager& manager = *gmCollisionSceneManager::GetInstance();
    manager.LoadCollisionScene();
    ASSERT_NE(manager.GetEcoCollisionSystem(), nullptr);
    manager.Update();
    EXPECT_EQ(manager.GetEcoCollisionSystem()->GetActiveCount(), 2);
    int active = 0;
    float radius = 0.0f;
    ASSERT_TRUE(gmSoundSystem3::Hooks().getEcosystemTrees(active, radius));
    EXPECT_EQ(active, 2);
    manager.Update();
    // Player 0 stands on the second tree's foot: the observer, 5 below it, is 5 from that tree and
    // sqrt(209) from the first.
    const float far = std::sqrt(209.0f) / 20.0f;
    EXPECT_NEAR(g_gmEcoTreeEffectWeight, (2.0f / 1.25f - 1.0f) + (2.0f / (1.0f + far) - 1.0f), 1e-4f);
    EXPECT_NEAR(g_gmSunDirectionCameraSpace[2], -1.0f, 1e-5f) << "the camera is upright: the sun is straight down";
    gmCollisionManager::Shutdown();
    dbDictionaryManager::Shutdown();
    gmCollisionManager::Startup();
    gmEcosystemManager_Shutdown();
  }
  gmPlayerManager::Clear();
}

}  // namespace
