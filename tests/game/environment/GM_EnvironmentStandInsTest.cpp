// The collection's clones of its types' collision models, and the water's ecosystem container (a new empty
// node).
#include "collision/PL_CollisionModelSphere.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/GM_WaterHack.h"
#include "graphics/scene/GX_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Only type 0 is given a model. Its clone must be a separate object, because the caller owns and
// deletes it while the type keeps its own. A type without a model gives null, and so does
// c_typeCount, the first index past the last type.
TEST(Ecosystem, ACollectionClonesItsTypesModels) {
  ecoCollection collection;
  collection.GetType(0).collisionModel = std::make_unique<plCollisionModelSphere>(mlVector3D(0, 0, 1), 0.5f);
  std::unique_ptr<plCollisionModel> clone(collection.CloneCollisionModel(0));
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone.get(), collection.GetType(0).collisionModel.get());
  EXPECT_EQ(collection.CloneCollisionModel(1), nullptr);
  EXPECT_EQ(collection.CloneCollisionModel(ecoCollection::c_typeCount), nullptr);
  std::unique_ptr<gxSceneNode> container(gmWaterHack_CreateEcoContainer());
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetFirstChild(), nullptr);
}

}  // namespace
