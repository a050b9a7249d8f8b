/*
 * Checks a helper that owns a collision entity together with its model and model path. Setup
 * copies a model into the helper while SetupDontClone borrows one, Enable creates the entity from
 * the stored settings, and Disable or the helper's destructor removes it. The tests follow the
 * identity of the objects by comparing pointers before and after each call, which shows what is
 * reused, replaced or released. Enable needs a running collision world and a model that was set up
 * first.
 */
#include "collision/PL_CollisionHelper.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "tests/support/TS_CollisionWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace plCollisionHelperTest {

// Overrides nothing; the tests tell its instances apart by address.
class Handler : public plCollisionEntity_EventHandler {};

// Compares addresses without following the pointer, so it can also be asked about an entity that
// has already been destroyed.
bool IsActive(const plCollisionEntity* e) {
  const auto& active = plCollisionManager::GetActiveEntities();
  return std::find(active.begin(), active.end(), e) != active.end();
}

TEST(CollisionHelper, EnableCreatesTheEntityOnceWithTheStoredSettings) {
  ts::CollisionWorld world;
  plCollisionMaterial* m = world.Material("Shell", 1);
  plCollisionHelper helper;
  EXPECT_TRUE(helper.ownsModel);
  EXPECT_EQ(helper.model, nullptr);
  Handler first, second;
  int owner = 0, other = 0;
  // Before Enable the model, material, handler and user data are only stored; the entity is still
  // null afterwards.
  helper.Setup(plCollisionModelSphere(mlVector3DZero, 0.5f), m);
  helper.SetEventHandler(&first);
  helper.SetUserData(&owner);
  EXPECT_EQ(helper.entity, nullptr);
  helper.Enable();
  plCollisionEntity* entity = helper.entity;
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->eventHandler, &first);
  EXPECT_EQ(entity->userData, &owner);
  EXPECT_EQ(entity->modelPath, &helper.modelPath);
  EXPECT_EQ(entity->GetMaterial(), m);
  // Enabling again keeps the same entity instead of creating a second one on the same path.
  helper.Enable();
  EXPECT_EQ(helper.entity, entity);
  // Once an entity exists, the setters must pass the new values on to it as well as store them.
  helper.SetEventHandler(&second);
  helper.SetUserData(&other);
  EXPECT_EQ(entity->eventHandler, &second);
  EXPECT_EQ(entity->userData, &other);
  helper.Disable();
  EXPECT_EQ(helper.entity, nullptr);
  EXPECT_FALSE(IsActive(entity));
  // Disabling drops the entity but keeps the model.
  EXPECT_NE(helper.model, nullptr);
}

TEST(CollisionHelper, ModelsOfTheSameTypeAreRefittedAndOthersReplaced) {
  ts::CollisionWorld world;
  plCollisionHelper helper;
  helper.Setup(plCollisionModelSphere(mlVector3DZero, 0.5f), world.Material("Shell", 1));
  helper.Enable();
  plCollisionModel* sphere = helper.model;
  const plCollisionModel* startCopy = helper.modelPath.GetModelT0();
  // Same type, so the new radius is written into the existing model, and the path keeps its start
  // copy too.
  helper.SetCollisionModel(plCollisionModelSphere(mlVector3DZero, 2.0f));
  EXPECT_EQ(helper.model, sphere);
  EXPECT_EQ(helper.model->GetRadius(), 2.0f);
  EXPECT_EQ(helper.modelPath.GetModelT0(), startCopy);
  // A box cannot be written into a sphere, so the model is replaced, and the path's source and
  // copies must change with it.
  plCollisionModelBox box;
  helper.SetCollisionModel(box);
  EXPECT_EQ(helper.model->GetType(), plCollisionModel::kTypeBox);
  EXPECT_EQ(helper.modelPath.GetSourceModel(), helper.model);
  EXPECT_EQ(helper.modelPath.GetModelT0()->GetType(), plCollisionModel::kTypeBox);
}

TEST(CollisionHelper, DestroyingTheHelperDestroysItsEntityButNeverASharedModel) {
  ts::CollisionWorld world;
  plCollisionModelSphere shared(mlVector3D(1, 2, 3), 0.25f);
  // Declared outside the block so that its address can still be looked up after the helper is
  // gone.
  plCollisionEntity* entity = nullptr;
  {
    plCollisionHelper helper;
    // The model lives on the stack here, so a helper that deleted it would corrupt memory.
    helper.SetupDontClone(&shared, world.Material("Spark", 1));
    EXPECT_FALSE(helper.ownsModel);
    EXPECT_EQ(helper.model, &shared);
    helper.Enable();
    entity = helper.entity;
    EXPECT_TRUE(IsActive(entity));
  }
  EXPECT_FALSE(IsActive(entity));
  EXPECT_EQ(shared.GetRadius(), 0.25f);
}

// A sphere that notes, when it goes, whether the watched entity was still alive.
class WatchedSphere : public plCollisionModelSphere {
 public:
  explicit WatchedSphere(std::vector<bool>* notes) : plCollisionModelSphere(mlVector3DZero, 1.0f), m_notes(notes) {}
  ~WatchedSphere() override {
    // Notes nothing until an entity is being watched, so copies discarded during set-up do not
    // count.
    if (s_watched != nullptr) m_notes->push_back(IsActive(s_watched));
  }
  // Copies must be of this class and share the same notes, or the helper's and the path's models
  // would go unrecorded.
  plCollisionModel* CreateCopy() const override { return new WatchedSphere(m_notes); }
  static plCollisionEntity* s_watched;

 private:
  std::vector<bool>* m_notes;
};
plCollisionEntity* WatchedSphere::s_watched = nullptr;

TEST(CollisionHelper, TheEntityGoesBeforeTheModelAndThePath) {
  ts::CollisionWorld world;
  // Outlives the block, because the destructors that run at its end write into it.
  std::vector<bool> aliveAtDeletion;
  {
    const WatchedSphere shape(&aliveAtDeletion);
    plCollisionHelper helper;
    helper.Setup(shape, world.Material("Crate", 1));
    helper.Enable();
    // Set last, so that what gets noted is the deletions at the end of the block. The helper is
    // destroyed before the shape, whose own destructor then adds a note as well; the check below
    // therefore asks for at least three.
    WatchedSphere::s_watched = helper.entity;
  }
  WatchedSphere::s_watched = nullptr;
  // The helper's model and the path's two copies.
  ASSERT_GE(aliveAtDeletion.size(), 3u);
  for (bool alive : aliveAtDeletion) EXPECT_FALSE(alive);
}

TEST(CollisionHelper, SettingUpTheSameTypeAgainKeepsEveryObject) {
  ts::CollisionWorld world;
  plCollisionHelper helper;
  helper.Setup(plCollisionModelBox(), world.Material("Crate", 1));
  const plCollisionModel* model = helper.model;
  const plCollisionModel* start = helper.modelPath.GetModelT0();
  const plCollisionModel* end = helper.modelPath.GetModelT1();
  plCollisionMaterial* other = world.Material("Steel", 1);
  // A second set-up with the same type changes only the material: the model and both path copies
  // keep their addresses.
  helper.Setup(plCollisionModelBox(), other);
  EXPECT_EQ(helper.model, model);
  EXPECT_EQ(helper.modelPath.GetModelT0(), start);
  EXPECT_EQ(helper.modelPath.GetModelT1(), end);
  EXPECT_EQ(helper.material, other);
}

// Each statement runs in a child process, which must exit with code 1 and print the given message.
TEST(CollisionHelperDeathTest, UsesOutsideItsSetUpAreFatal) {
  EXPECT_EXIT(
      {
        ts::CollisionWorld world;
        plCollisionHelper helper;
        helper.Enable();
      },
      ::testing::ExitedWithCode(1), "plCollisionHelper: enabled without a model");
  // Refitting would overwrite a model the helper does not own. Nothing is enabled here, so neither
  // a world nor a material is needed.
  EXPECT_EXIT(
      {
        plCollisionModelSphere shared(mlVector3DZero, 1.0f);
        plCollisionHelper helper;
        helper.SetupDontClone(&shared, nullptr);
        helper.Setup(plCollisionModelSphere(mlVector3DZero, 2.0f), nullptr);
      },
      ::testing::ExitedWithCode(1), "plCollisionHelper: set up again while sharing its model");
}

}  // namespace plCollisionHelperTest
