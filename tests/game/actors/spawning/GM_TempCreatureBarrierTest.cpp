// The temporary creature barrier: what each kind builds (nothing, a destructible box weapons strike, an
// immovable box of the dynamic collision scene), the drawn box matching the collision box, its place on the
// ground, the health that survives exactly its own amount of damage, and the kill that takes it all away.
#include "game/actors/spawning/GM_TempCreatureBarrier.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "files/data/DB_QuaternionData.h"
#include "files/data/DB_VectorData.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "graphics/scene/GX_VertexSet.h"
#include "tests/support/TS_DataObjects.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

namespace gmTempCreatureBarrierTest {

// Starts the two managers a barrier needs and shuts them down in reverse order. A test's barriers
// are locals of its body, so they are gone before TearDown runs.
class Barrier : public ::testing::Test {
 protected:
  void SetUp() override {
    gmCollisionManager::Startup();
    gmCreatureDataManager::Startup();
  }
  void TearDown() override {
    gmCreatureDataManager::Shutdown();
    gmCollisionManager::Shutdown();
  }

  // A barrier at (10, 20, 3) turned a quarter about Z, of the kind, size and health given (absent when unset).
  static std::unique_ptr<gmTempCreatureBarrier> Make(std::optional<int> type, std::optional<float> size = {},
                                                     std::optional<int> health = {}) {
    // Each of its own id: the data manager keeps an object's placement by its id.
    static std::uint16_t id = 3110;
    // Replaces the data object of the barrier made before, so a test lets one barrier go before it
    // makes the next.
    object = ts::DataObject("TempCreatureBarrier");
    object->SetId(id++);
    ts::AddDataElement<dbVectorData, mlVector3D>(*object, "Position", &dbVectorData::SetDataVector,
                                                 mlVector3D(10, 20, 3));
    // The angle is half of pi, a quarter turn, so a lost orientation would show up in the
    // comparison of rotations.
    ts::AddDataElement<dbQuaternionData, mlQuaternion>(*object, "Orientation", &dbQuaternionData::SetDataQuaternion,
                                                       mlQuaternion(mlVector3D(0, 0, 1), 1.5707964f));
    // A field not given is left out altogether, which lets the tests see the barrier's own
    // defaults. It also keeps "no type" apart from type 0, which builds an immovable box.
    if (type) ts::AddLong(*object, "Type", *type);
    if (size) ts::AddFloat(*object, "BarrierSize", *size);
    if (health) ts::AddLong(*object, "Health", *health);
    return std::make_unique<gmTempCreatureBarrier>(object.get());
  }
  static void Hit(gmTempCreatureBarrier& barrier, float amount) {
    gmDamageDetails damage;
    damage.amount = amount;
    damage.victim = &barrier;
    barrier.TakeDamage(damage);
  }

  // The last barrier's data object: its initial data is read from it as it is made.
  static inline std::unique_ptr<dbObject> object;
  // As a member of the fixture it is there before a barrier builds its mesh and outlives the
  // barriers of the test body.
  tsRecordingMeshDevice device;
};

TEST_F(Barrier, EachKindBuildsItsBoxAndCollisionAndNoTypeBuildsNothing) {
  struct Case {
    const char* what;
    std::optional<int> type;
    bool model;
    bool holder;
    bool dynamic;
    bool target;
  };
  const Case cases[] = {
      {"no \"Type\"", {}, false, false, false, false},
      {"type 1", 1, false, false, false, false},
      {"type 2, destructible", 2, true, true, false, true},
      {"type 0, immovable", 0, true, false, true, false},
      {"type 3, immovable", 3, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<gmTempCreatureBarrier> barrier = Make(c.type);
    EXPECT_EQ(barrier->GetCreatureType(), gmTempCreatureBarrier::c_creatureType);
    // Neither size nor health was given, so 2 and 10 are the barrier's defaults, the same for each
    // kind, even one that builds nothing.
    EXPECT_EQ(barrier->GetSize(), 2.0f);
    EXPECT_EQ(barrier->GetHealth(), 10.0f);
    EXPECT_EQ(barrier->GetModel() != nullptr, c.model);
    EXPECT_EQ(barrier->GetCollisionHolder() != nullptr, c.holder);
    EXPECT_EQ(barrier->GetDynamicObject() != nullptr, c.dynamic);
    EXPECT_FALSE(barrier->ValidTarget()) << "not yet placed";
    barrier->Initialise();
    // Just the destructible kind becomes a target, and not before Initialise has placed it.
    EXPECT_EQ(barrier->ValidTarget(), c.target);
    if (c.dynamic) EXPECT_TRUE(barrier->GetDynamicObject()->IsActive());
  }
}

TEST_F(Barrier, TheDrawnBoxIsTheCollisionBoxStandingAtItsPlaceRaisedByHalfItsSize) {
  std::unique_ptr<gmTempCreatureBarrier> barrier = Make(2, 3.0f);
  auto* cube = dynamic_cast<gxMeshSurface*>(barrier->GetModel());
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(cube->GetVertexSet(), nullptr);
  // Reading the vertices locks the set, so it is unlocked again after the loop.
  gxVertexIteratorGroup vertices(*cube->GetVertexSet(), gxVertexSet::kAccessRead);
  for (int i = 0; i < cube->GetVertexSet()->GetVertexCount(); ++i) {
    SCOPED_TRACE(i);
    // The size is the half-width: with 3 each corner lies at plus or minus 3, and the box is 6
    // wide.
    EXPECT_EQ(std::fabs(vertices.position[i].x), 3.0f);
    EXPECT_EQ(std::fabs(vertices.position[i].y), 3.0f);
    EXPECT_EQ(std::fabs(vertices.position[i].z), 3.0f);
    EXPECT_EQ(vertices.color[i], gxColorGrey);
  }
  cube->GetVertexSet()->Unlock();
  const plCollisionHelper* holder = barrier->GetCollisionHolder();
  ASSERT_NE(holder, nullptr);
  const auto* box = dynamic_cast<const plCollisionModelBox*>(holder->model);
  ASSERT_NE(box, nullptr);
  // The radius reaches to a corner: the root of 3 * 3 + 3 * 3 + 3 * 3 = 27, about 5.196.
  EXPECT_FLOAT_EQ(box->GetRadius(), 3.0f * std::sqrt(3.0f)) << "the box of +-3 the cube is";
  EXPECT_EQ(holder->material, gmCollisionMaterial::s_cmDestructableBarrier);
  EXPECT_EQ(holder->entity, nullptr) << "no entity until placed";

  barrier->Initialise();
  ASSERT_NE(holder->entity, nullptr);
  EXPECT_TRUE(holder->entity->IsImmovable());
  // Compared as a gmTakeDamageBase pointer because a base's address can differ from the object's
  // own. Code that reads the user data has to use the same type.
  EXPECT_EQ(holder->entity->userData, static_cast<gmTakeDamageBase*>(barrier.get()));
  EXPECT_EQ(gmCollisionManager::GetCreature(holder->entity), nullptr) << "struck as a world object";
  const mlVector3D at = holder->transform.GetTranslation();
  EXPECT_EQ(at.x, 10.0f);
  EXPECT_EQ(at.y, 20.0f);
  // The given height of 3 plus half the size, 1.5. The drawn model must be raised by the same
  // amount, or it would part from its collision box.
  EXPECT_EQ(at.z, 4.5f);
  const mlTransform* model = barrier->GetModel()->GetLocalToParentTransform();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetTranslation().z, 4.5f);
  EXPECT_NEAR(model->GetRotation().z, holder->transform.GetRotation().z, 1e-6f);
}

TEST_F(Barrier, HealthSurvivesExactlyItsOwnDamageAndTheKillTakesTheBoxAway) {
  // Type 2 has a collision holder and type 0 a dynamic object, so the two null checks at the end
  // of the loop each apply to one of them.
  for (const int type : {2, 0}) {
    SCOPED_TRACE(type);
    std::unique_ptr<gmTempCreatureBarrier> barrier = Make(type);
    gxSceneNode scene;
    barrier->Initialise();
    // Gives the model a parent, so that the kill has a scene to take it from.
    barrier->GetModel()->SetParent(&scene, gxSceneNode::kLastChild);
    Hit(*barrier, 4.0f);
    Hit(*barrier, 6.0f);
    // 10 less 4 and 6 leaves exactly 0, and the barrier still stands: it takes a health below zero
    // to kill it, which the next quarter point brings.
    EXPECT_EQ(barrier->GetHealth(), 0.0f);
    EXPECT_FALSE(barrier->IsStatus(gmCreatureBase::Status_Dead)) << "at 0 it still stands";
    Hit(*barrier, 0.25f);
    EXPECT_TRUE(barrier->IsStatus(gmCreatureBase::Status_Dead));
    EXPECT_FALSE(barrier->ValidTarget());
    EXPECT_EQ(barrier->GetModel()->GetParent(), nullptr) << "off the scene";
    EXPECT_EQ(scene.GetFirstChild(), nullptr);
    if (barrier->GetCollisionHolder() != nullptr) EXPECT_EQ(barrier->GetCollisionHolder()->entity, nullptr);
    if (barrier->GetDynamicObject() != nullptr) EXPECT_FALSE(barrier->GetDynamicObject()->IsActive());
  }
  // A health of its own, read as an integer.
  std::unique_ptr<gmTempCreatureBarrier> strong = Make(2, {}, 25);
  strong->Initialise();
  // The same limit with a health of 25: the first hit leaves 0, the second goes below it.
  Hit(*strong, 25.0f);
  EXPECT_FALSE(strong->IsStatus(gmCreatureBase::Status_Dead));
  Hit(*strong, 1.0f);
  EXPECT_TRUE(strong->IsStatus(gmCreatureBase::Status_Dead));
}

}  // namespace gmTempCreatureBarrierTest
