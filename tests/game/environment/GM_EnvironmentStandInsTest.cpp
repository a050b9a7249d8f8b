// The environment's stand-ins: the quadtree hands a visitor the instances inside a frustum; the water's
// ecosystem container is a new empty node.
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/maths/ML_Frustum.h"
#include "game/environment/ECO_Collection.h"
#include "game/environment/ECO_Rectangle.h"
#include "game/environment/ECO_Visitor.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/environment/GM_WaterHack.h"
#include "graphics/scene/GX_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Seen : ecoVisitor {
  void Visit(const mlVector3D& position, int type, float scale) override {
    positions.push_back(position);
    types.push_back(type);
    scales.push_back(scale);
  }
  std::vector<mlVector3D> positions;
  std::vector<int> types;
  std::vector<float> scales;
};

TEST(Ecosystem, TheQuadtreeHandsOnTheInstancesInAFrustum) {
  ecoQuadtree trees;
  trees.Add({10, 0, 0}, 1, 1.5f);
  trees.Add({-10, 0, 0}, 2, 1.0f);
  trees.Add({10, 20, 0}, 3, 1.0f);
  trees.Add({200, 0, 0}, 4, 1.0f);
  mlxFrustum frustum;
  frustum.SetNear(1.0f);
  frustum.SetFar(150.0f);
  frustum.SetHorizontalTangent(1.0f);
  Seen seen;
  trees.Query(&seen, frustum);
  ASSERT_EQ(seen.types.size(), 1u);
  EXPECT_EQ(seen.types[0], 1);
  EXPECT_EQ(seen.scales[0], 1.5f);
  trees.Query(nullptr, frustum);
  const ecoRectangle area(0, 0, 2, 3);
  EXPECT_TRUE(area.Contains({2, 3, 50}));
  EXPECT_FALSE(area.Contains({2.1f, 1, 0}));
}

TEST(Ecosystem, ACollectionClonesItsTypesModels) {
  ecoCollection collection;
  collection.GetType(0).collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3D(0, 0, 1), 0.5f);
  std::unique_ptr<plCollisionModel> clone(collection.CloneCollisionModel(0));
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone.get(), collection.GetType(0).collisionModel.get());
  EXPECT_EQ(collection.CloneCollisionModel(1), nullptr);
  EXPECT_EQ(collection.CloneCollisionModel(ecoCollection::c_typeCount), nullptr);
  EXPECT_TRUE(gmEcosystemManager_Startup());
  EXPECT_EQ(gmEcosystemManager::s_instance->GetCollection(), nullptr);
  EXPECT_EQ(gmEcosystemManager::s_instance->GetEcosystemMode(), 0);
  gmEcosystemManager_Shutdown();
  EXPECT_EQ(gmEcosystemManager::s_instance, nullptr);
  std::unique_ptr<gxSceneNode> container(gmWaterHack_CreateEcoContainer());
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetFirstChild(), nullptr);
}

}  // namespace
