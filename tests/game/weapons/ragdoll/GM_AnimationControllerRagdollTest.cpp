// The ragdoll controller on a figure of the test's own: started it borrows and fits a ragdoll once, its
// frames step it and put the bone nodes and the actor where the body is; paused it freezes the pose once,
// which its weight blends; stopped it gives the ragdoll back and restores the hierarchy.
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "tests/support/TS_RagDollFigure.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace animationControllerRagdollTest {

constexpr float kDt = 1.0f / 30.0f;

void ExpectAt(const mlVector3D& p, const mlVector3D& q, float tolerance = 1e-3f) {
  EXPECT_NEAR(p.x, q.x, tolerance);
  EXPECT_NEAR(p.y, q.y, tolerance);
  EXPECT_NEAR(p.z, q.z, tolerance);
}

class RagdollController : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.Startup();
    figure = std::make_unique<ts::RagDollFigure>(ts::RagDollFigure::Type0Nodes(), 1.0f, mlVector3D(2.0f, 3.0f, 10.0f));
    controller = figure->Controller();
    ASSERT_NE(controller, nullptr);
    controller->SetRagDollType(0);
    controller->SetRagDollActor(figure->actor.get());
    controller->SetRagDollSecondActor(figure->actor.get());
  }
  void TearDown() override {
    if (controller != nullptr) controller->SetPlaying(false);
    for (gmRagDoll* ragDoll : taken) manager.ReleaseRagDoll(ragDoll);
    figure.reset();
  }
  // Frames of the actor's animation: the controllers step, then apply.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) figure->actor->UpdateAnimation(kDt);
  }
  mlTransform World(const char* name) const {
    mlTransform t;
    figure->actor->BuildLocalToWorldTransform(t, figure->NodeData(name));
    return t;
  }
  void TakeAllEnemyRagdolls() {
    while (gmRagDoll* ragDoll = manager.GetRagDoll(1)) taken.push_back(ragDoll);
  }

  gmRagDollManager manager;
  std::unique_ptr<ts::RagDollFigure> figure;
  gmAnimationControllerRagdoll* controller = nullptr;
  std::vector<gmRagDoll*> taken;
};

TEST_F(RagdollController, RunningTheNodesShowTheBonesAndTheActorFollowsTheShins) {
  const mlVector3D hip = World("RThigh").GetTranslation();
  controller->SetPlaying(true);
  gmRagDoll* ragDoll = controller->GetRagDoll();
  ASSERT_NE(ragDoll, nullptr);
  EXPECT_TRUE(ragDoll->m_active);
  EXPECT_EQ(ragDoll->m_type, 0);
  EXPECT_EQ(controller->GetRecordCount(), 10);
  ExpectAt(ragDoll->GetJointPosition(0), hip);
  Frames(20);
  EXPECT_LT(ragDoll->GetJointPosition(0).z, hip.z - 1.0f) << "falling";
  const gmRagDollJointDatabase& db = *manager.GetJointDatabase();
  for (int bone = 0; bone < 10; ++bone) {
    SCOPED_TRACE(db.GetBoneName(0, bone));
    ExpectAt(World(db.GetBoneName(0, bone)).GetTranslation(), ragDoll->m_boneTransforms[bone].GetTranslation());
  }
  const mlVector3D shins =
      (ragDoll->m_boneTransforms[1].GetTranslation() + ragDoll->m_boneTransforms[3].GetTranslation()) * 0.5f;
  ExpectAt(figure->actor->GetLocalToParentTransform()->GetTranslation(), shins);
  ExpectAt(controller->GetJointPosition(8), ragDoll->GetJointPosition(8), 0.0f);
}

TEST_F(RagdollController, StartingTwiceFitsOnceAndAStopGivesTheRagdollBack) {
  controller->SetPlaying(true);
  gmRagDoll* ragDoll = controller->GetRagDoll();
  ASSERT_NE(ragDoll, nullptr);
  Frames(10);
  const mlVector3D fallen = ragDoll->GetJointPosition(0);
  controller->SetPlaying(true);
  EXPECT_EQ(controller->GetRagDoll(), ragDoll);
  ExpectAt(ragDoll->GetJointPosition(0), fallen, 0.0f);
  controller->SetPlaying(false);
  EXPECT_EQ(controller->GetRagDoll(), nullptr);
  EXPECT_FALSE(ragDoll->m_active);
  TakeAllEnemyRagdolls();
  EXPECT_EQ(taken.size(), 8u) << "back in the pool";
  // The hierarchy is back: the thigh hangs from the pelvis again, at its rest pose.
  EXPECT_EQ(figure->NodeData("RThigh")->parent, figure->NodeData("Pelvis"));
}

TEST_F(RagdollController, WithoutARagdollToBeHadItPlaysAndAnswersFromTheNodes) {
  TakeAllEnemyRagdolls();
  controller->SetPlaying(true);
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_EQ(controller->GetRagDoll(), nullptr);
  Frames(3);
  EXPECT_EQ(controller->GetRecordCount(), 0);
  // Joints past the records come from the nodes the database names for them.
  ExpectAt(controller->GetJointPosition(8), World("Head").GetTranslation());
  ExpectAt(controller->GetJointPosition(12), World("RUpperArm").GetTranslation());
}

TEST_F(RagdollController, PausingFreezesAndBurnsOnceAndAResumeWithoutARagdollKeepsItFrozen) {
  controller->SetPlaying(true);
  gmRagDoll* ragDoll = controller->GetRagDoll();
  ASSERT_NE(ragDoll, nullptr);
  Frames(15);
  std::vector<mlVector3D> pose;
  for (int bone = 0; bone < 10; ++bone) pose.push_back(ragDoll->m_boneTransforms[bone].GetTranslation());
  controller->SetPaused(true);
  EXPECT_TRUE(controller->IsFrozen());
  EXPECT_EQ(controller->GetRagDoll(), nullptr) << "given back";
  // Burnt into local transforms under the restored hierarchy: every bone's node shows the last pose.
  const gmRagDollJointDatabase& db = *manager.GetJointDatabase();
  for (int bone = 0; bone < 10; ++bone) ExpectAt(World(db.GetBoneName(0, bone)).GetTranslation(), pose[bone]);
  const mlVector3D local = controller->GetRecord(0).m_transform.GetTranslation();
  controller->SetPaused(true);
  ExpectAt(controller->GetRecord(0).m_transform.GetTranslation(), local, 0.0f);
  // Resumed with the pools empty, it stays frozen, and pausing again copies and burns nothing.
  TakeAllEnemyRagdolls();
  controller->SetPaused(false);
  EXPECT_EQ(controller->GetRagDoll(), nullptr);
  EXPECT_TRUE(controller->IsFrozen());
  controller->SetPaused(true);
  ExpectAt(controller->GetRecord(0).m_transform.GetTranslation(), local, 0.0f);
  // A stop ends the freeze; the next start fits a new ragdoll from the pose as it is now.
  controller->SetPlaying(false);
  EXPECT_FALSE(controller->IsFrozen());
  for (gmRagDoll* r : taken) manager.ReleaseRagDoll(r);
  taken.clear();
  controller->SetPlaying(true);
  ASSERT_NE(controller->GetRagDoll(), nullptr);
  EXPECT_FALSE(controller->IsFrozen());
  ExpectAt(controller->GetRagDoll()->GetJointPosition(0), World("RThigh").GetTranslation());
}

TEST_F(RagdollController, TheWeightBlendsTheFrozenPoseOverTheAnimation) {
  controller->SetPlaying(true);
  Frames(15);
  controller->SetPaused(true);
  // The pelvis, whose frozen place is the body's lying one relative to the actor, which followed the shins.
  anAnimationActorNodeData* thigh = figure->NodeData("Pelvis");
  const mlTransform frozen = controller->GetRecord(4).m_transform;
  const mlTransform rest = thigh->neutral->transform;
  ASSERT_GT((frozen.GetTranslation() - rest.GetTranslation()).Magnitude(), 0.01f);
  struct Case {
    float weight;
    float share;  // of the way from the rest pose to the frozen one
  };
  for (const Case& c : {Case{1.0f, 1.0f}, Case{0.0f, 0.0f}, Case{0.25f, 0.25f}}) {
    SCOPED_TRACE(c.weight);
    controller->SetWeight(c.weight);
    controller->Reset();
    ExpectAt(thigh->transform.GetTranslation(), rest.GetTranslation(), 0.0f);
    controller->Apply();
    ExpectAt(thigh->transform.GetTranslation(), mlInterpolate(c.share, rest.GetTranslation(), frozen.GetTranslation()),
             1e-4f);
  }
}

TEST_F(RagdollController, DestroyedWhileItHoldsARagdollItGivesItBack) {
  controller->SetPlaying(true);
  ASSERT_NE(controller->GetRagDoll(), nullptr);
  figure.reset();  // the actor and its controllers go
  controller = nullptr;
  TakeAllEnemyRagdolls();
  EXPECT_EQ(taken.size(), 8u);
}

// The manager goes with the level, its ragdolls and its source with it: an actor that outlives it keeps a
// controller that holds no ragdoll and plays nothing.
TEST(RagdollControllerLifetime, AControllerOutlivingTheManagerHoldsNothing) {
  auto manager = std::make_unique<gmRagDollManager>();
  manager->Startup();
  ts::RagDollFigure figure;
  gmAnimationControllerRagdoll* controller = figure.Controller();
  ASSERT_NE(controller, nullptr);
  controller->SetRagDollActor(figure.actor.get());
  controller->SetPlaying(true);
  ASSERT_NE(controller->GetRagDoll(), nullptr);
  manager.reset();
  EXPECT_EQ(controller->GetRagDoll(), nullptr);
  EXPECT_EQ(controller->GetSource(), nullptr);
  figure.actor->UpdateAnimation(kDt);
  controller->SetPlaying(false);
}

}  // namespace animationControllerRagdollTest
