// The ragdoll manager's pools (8 for enemies, 1 for the player, lent only while enabled, each ragdoll back
// where it came from, a second release ignored), its joint database and its "ragdoll" source.
#include "game/weapons/ragdoll/GM_RagDollManager.h"

#include "animation/AN_AnimationActor.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_AnimationSourceRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"
#include "tests/support/TS_RagDollFigure.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ragDollManagerTest {

TEST(RagDollManager, ANinthEnemyIsRefusedWhileThePlayersRagdollStaysFree) {
  gmRagDollManager manager;
  // The constructor already registers the instance, while lending has to wait for Startup.
  EXPECT_EQ(gmRagDollManager::GetInstance(), &manager);
  EXPECT_FALSE(manager.IsRagDollAvailable(1)) << "disabled until started";
  EXPECT_EQ(manager.GetRagDoll(0), nullptr);
  manager.Startup();
  // A set, so that a ragdoll lent twice would leave fewer than 8 entries.
  std::set<gmRagDoll*> lent;
  for (int i = 0; i < 8; ++i) {
    // The flags run 1, 2, 3, 1, 2, 3, 1, 2, and all eight requests draw on the same pool.
    gmRagDoll* ragDoll = manager.GetRagDoll(1 + i % 3);  // any pool flag but 0
    ASSERT_NE(ragDoll, nullptr) << i;
    lent.insert(ragDoll);
  }
  EXPECT_EQ(lent.size(), 8u);
  EXPECT_FALSE(manager.IsRagDollAvailable(1));
  // A negative flag counts as an enemy too, so it meets the empty pool and is not served with the
  // player's ragdoll.
  EXPECT_EQ(manager.GetRagDoll(-1), nullptr) << "the ninth enemy";
  EXPECT_TRUE(manager.IsRagDollAvailable(0));
  gmRagDoll* player = manager.GetRagDoll(0);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(lent.count(player), 0u);
  EXPECT_EQ(manager.GetRagDoll(0), nullptr);
  // Each goes back where it came from.
  manager.ReleaseRagDoll(player);
  EXPECT_TRUE(manager.IsRagDollAvailable(0));
  // The player's ragdoll must not turn up among the enemies' when it is released.
  EXPECT_FALSE(manager.IsRagDollAvailable(1));
  manager.ReleaseRagDoll(*lent.begin());
  EXPECT_TRUE(manager.IsRagDollAvailable(1));
  // The other seven are still out, so the one just released is the only one the pool can give.
  EXPECT_EQ(manager.GetRagDoll(1), *lent.begin());
  manager.Shutdown();
  EXPECT_TRUE(manager.IsEnabled()) << "shutting down leaves the pools and the switch alone";
}

TEST(RagDollManager, AReleaseOfARagdollThatIsNotLentIsIgnored) {
  gmRagDollManager manager;
  manager.Startup();
  gmRagDoll* first = manager.GetRagDoll(1);
  manager.ReleaseRagDoll(first);
  manager.ReleaseRagDoll(first);  // a second time
  // This ragdoll belongs to no pool. Had its release been accepted, the loop below would lend out
  // the address of a local object, and the count of it in the set would show that.
  gmRagDoll stranger;
  manager.ReleaseRagDoll(&stranger);
  manager.ReleaseRagDoll(nullptr);
  std::set<gmRagDoll*> lent;
  while (gmRagDoll* ragDoll = manager.GetRagDoll(1)) lent.insert(ragDoll);
  EXPECT_EQ(lent.size(), 8u) << "no ragdoll is lent twice";
  EXPECT_EQ(lent.count(&stranger), 0u);
  EXPECT_FALSE(manager.IsRagDollAvailable(1));
  // None of the ignored releases touched the player's pool, and the loop that emptied the enemies'
  // pool did not draw on it.
  EXPECT_TRUE(manager.IsRagDollAvailable(0));
}

// The inner block ends the manager's life before the last two checks, which find both static
// pointers null again.
TEST(RagDollManager, TheDestructorDeletesLentRagdollsAndClearsItsSingletons) {
  {
    gmRagDollManager manager;
    manager.Startup();
    // The ragdoll is left out on purpose, so that the destructor runs while one is still lent.
    EXPECT_NE(manager.GetRagDoll(1), nullptr);
    EXPECT_EQ(gmRagDollJointDatabase::s_instance, manager.GetJointDatabase());
    ASSERT_NE(manager.GetAnimationSource(), nullptr);
    // Wrapped in a std::string so that the text is compared; two bare char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(manager.GetAnimationSource()->GetName().c_str()), "ragdoll");
  }
  EXPECT_EQ(gmRagDollManager::GetInstance(), nullptr);
  EXPECT_EQ(gmRagDollJointDatabase::s_instance, nullptr);
}

// Type 0 serves as the reference for the nine others. What the loops find equal lets the later
// checks look at a single joint or type.
TEST(RagDollJointDatabase, PositionsAreSharedByTypesRadiiByJointsAndBonesEndAlike) {
  const gmRagDollJointDatabase db;
  for (int joint = 0; joint < 15; ++joint)
    for (int type = 1; type < 10; ++type) {
      EXPECT_EQ(db.GetJointPosition(type, joint).x, db.GetJointPosition(0, joint).x);
      EXPECT_EQ(db.GetJointPosition(type, joint).z, db.GetJointPosition(0, joint).z);
      // A radius depends on the type and not on the joint, which is why joint 3 can speak for the
      // others in the table check below.
      EXPECT_EQ(db.GetJointRadius(type, joint), db.GetJointRadius(type, 0));
    }
  // One row for each type, with the joint radius first and the radius of the whole ragdoll's
  // volume second.
  const float radii[10][2] = {{0.5f, 5.0f}, {0.4f, 3.3f}, {0.2f, 2.5f}, {0.5f, 4.5f}, {0.4f, 4.0f},
                              {0.4f, 4.0f}, {0.5f, 4.5f}, {0.5f, 4.5f}, {0.5f, 4.5f}, {0.4f, 4.0f}};
  for (int type = 0; type < 10; ++type) {
    EXPECT_FLOAT_EQ(db.GetJointRadius(type, 3), radii[type][0]) << type;
    EXPECT_FLOAT_EQ(db.GetRagDollVolumeRadius(type), radii[type][1]) << type;
    for (int bone = 0; bone < 10; ++bone) {
      EXPECT_EQ(db.GetBoneEnd(type, bone, 0), db.GetBoneEnd(0, bone, 0));
      EXPECT_EQ(db.GetBoneEnd(type, bone, 1), db.GetBoneEnd(0, bone, 1));
    }
  }
  // The names the sample figures carry: the robot's type 0, the soldier's type 1 with its weapon hand "LFIRE".
  EXPECT_STREQ(db.GetJointName(0, 10), "LForeArm_geo");
  EXPECT_STREQ(db.GetJointName(1, 14), "LFIRE");
  // Names do vary by type, unlike the positions: joint 14 is "LFIRE" for type 1 and
  // "RGunBarrel_Geo" for type 4.
  EXPECT_STREQ(db.GetJointName(4, 14), "RGunBarrel_Geo");
  EXPECT_STREQ(db.GetJointName(8, 2), "RHeel_geo");
  EXPECT_STREQ(db.GetBoneName(0, 4), "Pelvis");
  EXPECT_STREQ(db.GetBoneName(3, 5), "Chest");
  EXPECT_STREQ(db.GetBoneName(4, 9), "LForearm");
  EXPECT_STREQ(db.GetBoneName(3, 6), "RBicep");
  // The loop above found the ends equal for the ten types, so these two values hold for bone 5 of
  // each.
  EXPECT_EQ(db.GetBoneEnd(0, 5, 0), 6);
  EXPECT_EQ(db.GetBoneEnd(0, 5, 1), 9);
}

// A bone has the ends 0 and 1. Bone 3 of type 0 is valid, so the end 2 is the sole cause of the
// exit, and the message names both numbers.
TEST(RagDollJointDatabase, ABoneEndOtherThanZeroOrOneIsFatal) {
  const gmRagDollJointDatabase db;
  EXPECT_EXIT(db.GetBoneEnd(0, 3, 2), ::testing::ExitedWithCode(1), "bone 3 has no end 2");
}

// Startup is not called: the source exists once the manager is constructed, and a controller can
// be had while lending is still disabled.
TEST(RagDollManager, ApplyingTheSourceGivesTheActorARagdollController) {
  gmRagDollManager manager;
  // Declared after the manager, whose source its controller comes from. Locals are destroyed in
  // reverse order, so the figure goes first.
  ts::RagDollFigure figure;
  gmAnimationControllerRagdoll* controller = figure.Controller();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->GetSource(), manager.GetAnimationSource());
  // Until told otherwise a controller is of type 1 and draws on pool 1, the enemies' one, and it
  // does not play by itself.
  EXPECT_EQ(controller->GetRagDollType(), 1);
  EXPECT_EQ(controller->GetRagDollPool(), 1);
  EXPECT_FALSE(controller->IsPlaying());
  const gmAnimationSourceRagdoll& source = *manager.GetAnimationSource();
  EXPECT_STREQ(source.GetSourceType().c_str(), "x");
  // The source cannot be copied, so a caller of Clone has to expect null.
  EXPECT_EQ(source.Clone(), nullptr);
  EXPECT_EQ(source.GetAnimatedNodeNameCount(), 0);
  // The length is so large that playing time does not reach the end of it in practice.
  EXPECT_GT(source.GetLength(), 1e37f);
  // A null actor is accepted; the check is that the call returns.
  gmRagDollManager::ApplySource(nullptr);
}

}  // namespace ragDollManagerTest
