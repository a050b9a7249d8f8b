// Keeping a node on the ground: when the ground is asked again, snapping down within the threshold,
// lifting out of the ground, riding a lift, and calibrating.
#include "game/actors/GM_SceneNodeHeightMapHelper.h"

#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_CollisionScene.h"

#include <gtest/gtest.h>

namespace heightMapHelperTest {

// The game's collision with flat ground at z 0 that counts the queries it answers.
class HeightMapHelper : public ::testing::Test {
 protected:
  void SetUp() override {
    // The collision manager starts before the plane is registered with the collision scene;
    // TearDown undoes these steps in reverse.
    gmCollisionManager::Startup();
    ground = new ts::PlaneDatabase("TestGround", 0x0F000000, 0.0f);
    plCollisionScene::RegisterDatabase(ground);
  }
  void TearDown() override {
    // Deregistered before the delete, so that the scene does not keep a pointer to a destroyed
    // database.
    plCollisionScene::DeregisterDatabase(ground);
    delete ground;
    gmCollisionManager::Shutdown();
  }
  // The node is given no parent here, so its local z compares directly with the ground's height.
  float Z() const { return node.GetLocalToParentTransform()->GetTranslation().z; }

  // Owned by the fixture between SetUp and TearDown; its query count shows whether the helper
  // asked again or reused its answer.
  ts::PlaneDatabase* ground = nullptr;
  gxSceneNode node;
};

TEST_F(HeightMapHelper, TheFirstCallQueriesAndAnUnmovedNodeIsNotAskedAgain) {
  node.SetPosition(mlVector3D(1, 2, 3));
  gmSceneNodeHeightMapHelper helper(&node);
  // Starts true so that the false expected below proves the call writes it.
  bool raised = true;
  EXPECT_NEAR(helper.GetHeightAboveGround(raised), 3.0f, 1e-4f);
  EXPECT_FALSE(raised);
  const int first = ground->Queries();
  EXPECT_EQ(first, 1);
  EXPECT_NEAR(helper.GetHeightAboveGround(raised), 3.0f, 1e-4f);
  EXPECT_EQ(ground->Queries(), first) << "unmoved: the last answer serves";
  // Only y changes, by 0.5, and the height stays 3: a sideways move alone is enough for one new
  // query.
  node.SetPosition(mlVector3D(1, 2.5f, 3));
  helper.GetHeightAboveGround(raised);
  EXPECT_EQ(ground->Queries(), first + 1);
  EXPECT_TRUE(helper.ResultHelper()->found);
  EXPECT_EQ(helper.GetGroundNormal().z, 1.0f);
}

TEST_F(HeightMapHelper, NormalisingSnapsWithinTheThresholdAndLiftsOnlyFromBelow) {
  struct Case {
    const char* name;
    float z;
    bool ifBelow;
    // 1 does not mean that the node moved: the last case returns 1 and leaves it at 1. 0 is
    // returned when the ground is beyond the threshold, as 9 is against 8.
    int result;
    float after;
  };
  const Case cases[] = {
      {"6 above snaps down", 6.0f, false, 1, 0.0f},   {"8 above, at the threshold, snaps", 8.0f, false, 1, 0.0f},
      {"9 above stays", 9.0f, false, 0, 9.0f},        {"1 below snaps up", -1.0f, false, 1, 0.0f},
      {"1 below is lifted", -1.0f, true, 1, 0.0f},    {"1 above is not lowered", 1.0f, true, 1, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node.SetPosition(mlVector3D(4, -3, c.z));
    // A new helper for each case, so no answer stored for an earlier height can serve this one.
    gmSceneNodeHeightMapHelper helper(&node);
    EXPECT_EQ(helper.GetNormaliseThreshold(), 8.0f);
    EXPECT_EQ(c.ifBelow ? helper.NormaliseIfBelowGround() : helper.NormaliseToGround(), c.result);
    EXPECT_NEAR(Z(), c.after, 1e-4f);
    EXPECT_EQ(node.GetLocalToParentTransform()->GetTranslation().x, 4.0f);
  }
  node.SetPosition(mlVector3D(0, 0, 2));
  gmSceneNodeHeightMapHelper helper(&node);
  // From 2 the node snaps to 0, then the offset puts it at 0.5.
  EXPECT_EQ(helper.NormaliseToGround(mlVector3D(0, 0, 0.5f)), 1);
  EXPECT_NEAR(Z(), 0.5f, 1e-4f) << "the offset is added after the snap";
}

TEST_F(HeightMapHelper, CalibratingMakesTheUnmovedNodeStandOnTheGround) {
  node.SetPosition(mlVector3D(0, 0, 5));
  gmSceneNodeHeightMapHelper helper(&node);
  bool raised = false;
  EXPECT_NEAR(helper.GetHeightAboveGround(raised), 5.0f, 1e-4f);
  // Calibrating stores the node's own z, 5, as the ground height, so the next call gives 5 - 5 = 0
  // although the plane is still at 0.
  helper.Calibrate();
  EXPECT_EQ(helper.GetHeightAboveGround(raised), 0.0f);
  EXPECT_EQ(helper.ResultHelper()->groundHeight, 5.0f);
}

TEST_F(HeightMapHelper, ARisingLiftRaisesTheGroundAndAFallingOneLowersNothing) {
  plCollisionSceneDynamic* dynamic = gmCollisionSceneManager::GetInstance()->GetCollisionSceneDynamic();
  const plCollisionModelBox box(mlVector3D(-2, -2, -0.5f), mlVector3D(2, 2, 0.5f));
  plCollisionSceneDynamic_Object* lift = dynamic->CreateObject(box, gmCollisionMaterial::s_cmMovingPlatform, true);
  ASSERT_NE(lift, nullptr);
  // The box reaches 0.5 above its centre, so its top is at 1, where the node is placed.
  lift->SetPosition(mlVector3D(0, 0, 0.5f));
  lift->Teleport();
  node.SetPosition(mlVector3D(0.5f, 0.5f, 1.0f));
  gmSceneNodeHeightMapHelper helper(&node);
  bool raised = true;
  EXPECT_NEAR(helper.GetHeightAboveGround(raised), 0.0f, 0.05f) << "standing on the lift";
  EXPECT_FALSE(raised);
  ASSERT_EQ(helper.ResultHelper()->movingObject, lift);

  // The lift rises by 0.5 under an unmoved node. The stored ground height stays as it was and the
  // rise is added to it, so with a stored height near 1 the result is about 1 - 1.5 = -0.5: the
  // node is now inside the lift.
  lift->SetPosition(mlVector3D(0, 0, 1.0f));
  const float h = helper.GetHeightAboveGround(raised);
  EXPECT_TRUE(raised);
  EXPECT_NEAR(h, 1.0f - (helper.ResultHelper()->groundHeight + 0.5f), 1e-4f) << "0.5 above the stored ground";
  // 2 rather than 1 tells the caller that the ground was raised by a moving object.
  EXPECT_EQ(helper.NormaliseToGround(), 2);

  // Read after the normalising, which may have changed the node's z.
  const float before = node.GetLocalToParentTransform()->GetTranslation().z;
  lift->SetPosition(mlVector3D(0, 0, 0.5f));
  const float down = helper.GetHeightAboveGround(raised);
  EXPECT_FALSE(raised);
  // No 0.5 is taken off for the descent: the height is measured from the stored ground alone.
  EXPECT_NEAR(down, before - helper.ResultHelper()->groundHeight, 1e-4f) << "the ground is not lowered";
}

}  // namespace heightMapHelperTest
