// The spider tank's mind and its kill-opponent goal over a tank body made in code: the initial states, going
// into combat and calming down, the choice of goal, the stomp and its cancel, the lone heavy-gun shot and the
// capture of a point into a navigation sector.
#include "game/enemies/spidertank/GM_CreatureSpiderTank.h"

#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/enemies/behaviours/GM_AIGoal_InvestigateArea2.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/enemies/spidertank/GM_AIGoal_SpiderTank_KillOpponent.h"
#include "sound/game/GM_SoundRandom.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "tests/game/enemies/spidertank/TS_SpiderTank.h"

#include <gtest/gtest.h>

namespace spiderTankCreatureTest {

using T = gmActorSpiderTank;
using C = gmCreatureSpiderTank;
using Goal = gmAIGoal_SpiderTank_KillOpponent;

// The tank's mind wearing a body.
class Mind : public C {
 public:
  Mind() : C(nullptr) {}
  // The plan is dropped while the body is still attached, then the body lets go of this creature,
  // and last the actor is cleared so that the base destructor no longer finds the body.
  ~Mind() override {
    ClearPlan(true);
    if (m_body != nullptr) m_body->Uninitialise();
    SetActor(nullptr);
  }
  // The body is initialised with this creature before it becomes the mind's actor. The mind does
  // not own it: the fixture does, and has to keep it alive longer than the mind.
  void Wear(T& body) {
    m_body = &body;
    body.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&body);
  }
  using C::SetGoal;

 private:
  T* m_body = nullptr;
};

class SpiderTankMind : public tsSpiderTank::Fixture {
 protected:
  SpiderTankMind() { gmCreatureMessageManager::Startup(); }
  ~SpiderTankMind() override {
    // The minds go first, while the message manager is still running and their bodies, held by the
    // base fixture, still exist; a mind's destructor uses its body.
    m_minds.clear();
    gmCreatureMessageManager::Shutdown();
  }
  // Builds a tank and a mind around it in the order they need: the body is started and hung in the
  // world before the mind wears it, and the initial state is chosen before SetupInitialState acts
  // on it. The references stay good when more minds are made, since the vectors hold pointers.
  Mind& MakeMind(int initialState) {
    m_tanks.push_back(std::make_unique<T>());
    T& body = *m_tanks.back();
    body.Startup();
    body.GetAnimationActor()->SetParent(m_world.get(), gxSceneNode::kLastChild);
    m_minds.push_back(std::make_unique<Mind>());
    Mind& mind = *m_minds.back();
    mind.Wear(body);
    mind.SetInitialState(initialState);
    mind.SetupInitialState();
    return mind;
  }
  static T& Body(Mind& mind) { return *mind.GetTank(); }
  static gmKnowledgeModel& Knows(Mind& mind) { return *mind.GetKnowledgeModel(); }
  // The cast relies on this mind keeping its own kill goal in the attack slot.
  static Goal& Kill(Mind& mind) { return *static_cast<Goal*>(mind.GetGoal(AIGOAL_ATTACK_OPPONENT)); }
  static void Decide(Mind& mind, float dt = 0.1f) { mind.UpdateDecisionLogic(dt); }

  std::vector<std::unique_ptr<Mind>> m_minds;
};

TEST_F(SpiderTankMind, EachInitialStateSetsItsFlagsGoalAlertnessAndDrop) {
  // State 0 patrols and state 4 arrives from the sky. The other numbers tried, among them 7 and
  // -3, lead straight to combat.
  const struct {
    int state;
    std::uint64_t flags;
    gmAiGoalType goal;
    bool alert;  // the body's: the shared top speed
    bool drops;
  } cases[] = {
      {0, 0x1002, AIGOAL_PATROL, false, false},          {1, 0x1020, AIGOAL_ATTACK_OPPONENT, true, false},
      {2, 0x1020, AIGOAL_ATTACK_OPPONENT, true, false},  {3, 0x1020, AIGOAL_ATTACK_OPPONENT, true, false},
      {6, 0x1020, AIGOAL_ATTACK_OPPONENT, true, false},  {7, 0x1020, AIGOAL_ATTACK_OPPONENT, true, false},
      {-3, 0x1020, AIGOAL_ATTACK_OPPONENT, true, false}, {4, 0x201221, AIGOAL_ATTACK_OPPONENT, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Mind& mind = MakeMind(c.state);
    EXPECT_EQ(mind.GetStateFlags(), c.flags);
    EXPECT_EQ(mind.GetCurrentGoalType(), c.goal);
    // The alertness is read through the top speed that the tanks share: 8.4 when alert and 6.0
    // when calm.
    EXPECT_EQ(T::GetSteeringData()->maxSpeed, c.alert ? 8.4f : 6.0f);
    EXPECT_EQ(mind.GetPlanSize(), c.drops ? 1 : 0);
    if (c.drops) EXPECT_EQ(mind.GetCurrentAction()->GetType(), AIACTION_DROP_FROM_SKY);
    EXPECT_EQ(Body(mind).IsPlaying(T::Anim_DropStart), c.drops);
    EXPECT_EQ(Body(mind).GetGroundMode(), c.drops ? 0 : 1);
    // Calms the tank so that the shared top speed is back at 6.0 before the next case makes its
    // own.
    Body(mind).SetAlert(false);
  }
}

TEST_F(SpiderTankMind, AnActivationAloneBringsCombatWithTheLongerSightAndMemory) {
  Mind& mind = MakeMind(0);
  // A decision without any message comes first, to show that the message below brings the change
  // and not the update itself.
  Decide(mind);
  EXPECT_EQ(mind.GetStateFlags(), 0x1002u) << "nothing happened yet";
  gmCreatureMessageManager::SendMessage(&mind, gmCreatureMessage::MSG_ACTIVATE, nullptr);
  Decide(mind);
  // Whether the target's position is known is left out of the comparison; the remaining flags must
  // be exactly those of combat.
  EXPECT_EQ(mind.GetStateFlags() & ~C::AISTATE_KNOWS_TARGET_POSITION, C::c_combatFlags);
  // The range is held squared: 122500 is 350 times 350.
  EXPECT_EQ(Knows(mind).m_visibleRangeSq, 122500.0f);
  EXPECT_EQ(Knows(mind).m_memoryDuration, 25.0f);
  EXPECT_EQ(mind.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_EQ(T::GetSteeringData()->maxSpeed, 8.4f);
  EXPECT_FALSE(Knows(mind).ReceivedMessage(gmCreatureMessage::MSG_ACTIVATE, false)) << "taken";
}

TEST_F(SpiderTankMind, ASoundWhileSearchingDoesNotRestartTheSearch) {
  Mind& mind = MakeMind(0);
  Knows(mind).AlertToSound(mlVector3D(30, 0, 0), true, 1.0f, 900.0f);
  Decide(mind);
  ASSERT_EQ(mind.GetStateFlags() & 0xFFFF, C::c_searchFlags);
  ASSERT_EQ(mind.GetCurrentGoalType(), AIGOAL_INVESTIGATE_AREA);
  // The investigation has begun round the first sound; a second sound does not start it again (the goal and
  // the search flags stay), and the search goes on round the newer sound.
  auto& investigate = *static_cast<gmAIGoal_InvestigateArea2*>(mind.GetGoal(AIGOAL_INVESTIGATE_AREA));
  EXPECT_EQ(investigate.GetCentre().x, 30.0f);
  Knows(mind).AlertToSound(mlVector3D(-30, 0, 0), true, 1.0f, 900.0f);
  // Attention is put back to lost after the second sound, so the updates below decide from a tank
  // that is searching and has heard something new.
  Knows(mind).SetAttentionLevel(gmKnowledgeModel::Awareness_Lost);
  Decide(mind);
  Decide(mind);
  EXPECT_EQ(mind.GetCurrentGoalType(), AIGOAL_INVESTIGATE_AREA);
  EXPECT_EQ(mind.GetStateFlags() & 0xFFFF, C::c_searchFlags);
  // The same goal object is still current, so the newer centre below was taken on by the running
  // goal.
  EXPECT_EQ(&investigate, mind.GetCurrentGoal());
  EXPECT_EQ(investigate.GetCentre().x, -30.0f) << "round the newer sound";
}

TEST_F(SpiderTankMind, InCombatWithThePlayerLostItCalmsOnlyOnceNeitherWalkNorShotPlays) {
  for (const int clip : {T::Anim_Walk, T::Anim_Shoot}) {
    SCOPED_TRACE(clip);
    Mind& mind = MakeMind(0);
    gmCreatureMessageManager::SendMessage(&mind, gmCreatureMessage::MSG_ACTIVATE, nullptr);
    Decide(mind);
    ASSERT_TRUE(mind.IsStateFlagSet(C::AISTATE_COMBAT));
    // Three things together make the player lost: it is not in view, the last sighting is far
    // older than the memory of 25 set by combat, and the attention is gone.
    Knows(mind).SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, false);
    Knows(mind).m_lastSeenTime = -1000.0f;
    Knows(mind).SetAttentionLevel(gmKnowledgeModel::Awareness_Lost);
    // The clip is set playing on its controller directly. What the tank knows stays the same for
    // both decisions, so the clip alone explains why the first keeps combat and the second ends
    // it.
    Body(mind).GetController(clip)->SetPlaying(true);
    Decide(mind);
    EXPECT_TRUE(mind.IsStateFlagSet(C::AISTATE_COMBAT)) << "still walking or shooting";
    Body(mind).StopAnim(clip);
    Decide(mind);
    EXPECT_EQ(mind.GetStateFlags() & 0xFFFF, C::c_searchFlags);
    // Searching shortens the sight again, from 350 to 250.
    EXPECT_EQ(Knows(mind).m_visibleRangeSq, 250.0f * 250.0f);
    EXPECT_EQ(T::GetSteeringData()->maxSpeed, 6.0f);
  }
}

TEST_F(SpiderTankMind, WhileArrivingMessagesWaitUnread) {
  Mind& mind = MakeMind(4);
  gmCreatureMessageManager::SendMessage(&mind, gmCreatureMessage::MSG_ACTIVATE, nullptr);
  Decide(mind);
  // The message is still there after a decision, which shows that the arriving tank did not take
  // it; after a normal activation the same question gives false.
  EXPECT_TRUE(Knows(mind).ReceivedMessage(gmCreatureMessage::MSG_ACTIVATE, false));
  EXPECT_EQ(mind.GetPlanSize(), 1) << "the drop still planned";
}

class SpiderTankGoal : public SpiderTankMind {
 protected:
  // A tank in combat, its enemy (another tank) at `distance` ahead, seen, the turret on it.
  Mind& Fighter(float distance) {
    Mind& mind = MakeMind(1);
    T& enemy = MakeTank(mlVector3D(distance, 0, 0));
    enemy.CalculatePositionInfo(0.0f);
    Knows(mind).m_enemyInterest = enemy.GetAICreature();
    Knows(mind).SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, true);
    Knows(mind).m_distanceToEnemy = distance;
    Knows(mind).m_distanceToEnemySq = distance * distance;
    Body(mind).SetTurretYawError(0.0f);
    return mind;
  }
};

TEST_F(SpiderTankGoal, AnEnemyCloserThan7Point5IsStompedEvenWhileTheTankWalks) {
  const struct {
    float distance;
    bool stomps;
  } cases[] = {{7.4f, true}, {7.5f, false}, {3.0f, true}, {20.0f, false}};
  // 7.5 itself does not bring a stomp and 7.4 does, so the limit is outside.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    Mind& mind = Fighter(c.distance);
    Kill(mind).SetPathfindFailed(true);
    Kill(mind).Update(0.1f);
    const gmAIAction* front = mind.GetCurrentAction();
    // The plan may be empty, so the pointer is checked before the type.
    EXPECT_EQ(front != nullptr && front->GetType() == AIACTION_PUNCH, c.stomps);
  }
}

TEST_F(SpiderTankGoal, AStompIsCancelledWhenTheEnemyGetsBeyond10InItsFirst35PerCent) {
  const struct {
    float fraction;
    float distance;
    bool cancelled;
  } cases[] = {{0.2f, 10.5f, true}, {0.34f, 12.0f, true}, {0.36f, 12.0f, false}, {0.2f, 9.9f, false}};
  // Both limits are tried from each side: 0.34 of the clip still cancels and 0.36 is too late, and
  // early in the clip an enemy at 10.5 cancels while one at 9.9 does not.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fraction << " at " << c.distance);
    Mind& mind = Fighter(5.0f);
    // The first update, with the enemy at 5, plans the stomp that the second one may take back.
    Kill(mind).Update(0.1f);
    ASSERT_EQ(mind.GetCurrentAction()->GetType(), AIACTION_PUNCH);
    anAnimationController& stomp = *Body(mind).GetController(T::Anim_Stomp);
    stomp.SetPlaying(true);
    // The clip's progress is set by hand as a share of its length, since no frames are run to
    // advance it.
    stomp.SetTime(c.fraction * stomp.GetLength());
    Knows(mind).m_distanceToEnemy = c.distance;
    Knows(mind).m_distanceToEnemySq = c.distance * c.distance;
    Kill(mind).Update(0.1f);
    const gmAIAction* front = mind.GetCurrentAction();
    EXPECT_EQ(front == nullptr || front->GetType() != AIACTION_PUNCH, c.cancelled);
  }
}

TEST_F(SpiderTankGoal, ALoneShotIsNeverPlannedWithinTheIntervalAndOtherwiseOnAbout30PerCentOfUpdates) {
  // A fixed seed repeats the same rolls on each run, so the share measured below does not vary.
  gmSoundRandom::OwnSeed() = 141;
  Mind& mind = Fighter(40.0f);
  Goal& kill = Kill(mind);
  EXPECT_EQ(kill.GetBigShotInterval(), 5.0f);
  int planned = 0;
  const int updates = 2000;
  // Exactly 5.0 is still too soon, and 5.01 in the loop below is late enough. With 200 updates for
  // each timer value, a shot that ignored the interval would almost surely turn up.
  for (const float timer : {0.0f, 4.9f, 5.0f}) {
    for (int i = 0; i < 200; ++i) {
      Body(mind).SetBigShotTimer(timer);
      kill.SetPathfindFailed(true);
      kill.Update(0.1f);
      EXPECT_EQ(mind.GetPlanSize(), 0) << timer;
      // Cleared after each update, so the next one starts with an empty plan and its size shows
      // what that update alone added.
      mind.ClearPlan(true);
    }
  }
  for (int i = 0; i < updates; ++i) {
    Body(mind).SetBigShotTimer(5.01f);
    kill.SetPathfindFailed(true);
    kill.Update(0.1f);
    if (mind.GetPlanSize() == 1) {
      EXPECT_EQ(mind.GetCurrentAction()->GetType(), AIACTION_ATTACK);
      ++planned;
    }
    mind.ClearPlan(true);
  }
  // At 30 per cent about 600 of the 2000 updates plan a shot. The spread by chance is about 0.01,
  // so 0.04 leaves room for the rolls while still catching a clearly different chance.
  EXPECT_NEAR(static_cast<float>(planned) / updates, 0.30f, 0.04f);
}

TEST(SpiderTankCapture, TheCapturedPointIsTheFarthestTestedPointWhereTheCircleFits) {
  // A 20 by 20 sector round (10, 10).
  gmPathfindSector sector;
  sector.Setup(1, mlVector3D(0, 0, 0), mlVector3D(20, 20, 10), 0);
  sector.Initialise();
  // The centre of the sector, where the search starts. Its height is used for the test points too,
  // so the cases differ in x and radius alone.
  const mlVector3D c = sector.ApproxPosition();
  ASSERT_NEAR(c.x, 10.0f, 1e-5f);
  const struct {
    mlVector3D point;
    float radius;
    float x;
  } cases[] = {
      {{15, 10, c.z}, 5.0f, 10.0f + 5.0f * 63.0f / 64.0f},  // all of it fits: 63/64 of the way, never the point
      {{34, 10, c.z}, 5.0f, 10.0f + 24.0f * 0.203125f},      // the last fit of six halvings
      {{15, 10, c.z}, 11.0f, 10.0f},                         // nothing fits: the centre
  };
  // The search halves its way from the centre to the point. For x = 34 and radius 5 the circle
  // fits up to x = 15, which is 5/24 or about 0.208 of the way: 1/2 and 1/4 fail, 1/8 and 3/16
  // fit, 7/32 fails and 13/64 = 0.203125 fits, giving x = 14.875. When all six steps fit they add
  // up to 63/64. A radius of 11 does not fit even at the centre, 10 from the sides.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.radius);
    const mlVector3D got = CaptureWithBuffer(&sector, k.radius, k.point);
    EXPECT_NEAR(got.x, k.x, 1e-4f);
    EXPECT_NEAR(got.y, 10.0f, 1e-4f);
  }
}

}  // namespace spiderTankCreatureTest
