// The turret attack goal on a turret body of its own, its owner's knowledge set by hand: nothing before the
// owner notices its opponent, the search that starts a burst once the opponent is seen, bursts of the clip's
// shots fired only on target and only when the shot timer has run out, the pause between bursts, a burst cut
// short when the opponent is lost, the always-aware type's random first pause and unseen fire, and the boss
// guns' range that holds fire while the timer runs.
#include "game/ai/goals/GM_AIGoal_TurretAttack.h"

#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/actors/actors/GM_TurretTraits.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "sound/game/GM_SoundRandom.h"

#include <gtest/gtest.h>

namespace turretAttackGoalTest {

using Goal = gmAIGoal_TurretAttack;

class Owner : public gmCreatureAI {
 public:
  explicit Owner(std::uint64_t type) : gmCreatureAI(nullptr, type, "gmActorTurretManned") { SetStatus(Status_Active); }
};

class TurretAttack : public ::testing::Test {
 protected:
  void SetUp() override {
    gmCreatureSystemTesting::SetCreatureGameTime(100.0f);
    traits.clipSize = 3;
    traits.delayBetweenBullets = 0.2f;
    traits.delayBetweenClips = 2.0f;
    body.Startup();
  }
  void TearDown() override { gmCreatureSystemTesting::SetCreatureGameTime(0.0f); }
  // The owner's knowledge: how aware it is and whether it sees its opponent now.
  void Knows(Owner& owner, int awareness, bool sees) {
    gmKnowledgeModel* k = owner.GetKnowledgeModel();
    k->m_awareness = awareness;
    k->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, sees);
    k->m_lastSeenTime = -1000.0f;
  }
  // The body on target: a snap leaves both errors at nothing. (A body not yet turned is off target.)
  void OnTarget() { body.SnapTurretFacing(mlEulerAngles(0.0f, 0.0f, 0.0f)); }

  gmTurretTraits traits;
  gmActorTurretManned body;
};

TEST_F(TurretAttack, AnOwnerThatHasNotNoticedItsOpponentDoesNothingWhateverItSees) {
  Owner owner(0x100000000ull);
  Goal goal(&owner, &traits);
  goal.SetActor(&body);
  goal.Reset();
  Knows(owner, gmKnowledgeModel::Awareness_Unaware, true);
  OnTarget();
  for (int i = 0; i < 20; ++i) goal.Update(0.1f);
  EXPECT_EQ(goal.GetState(), Goal::State_Searching);
  EXPECT_EQ(goal.GetVolleys(), 0);
  // Without a body linked nothing happens either, aware or not.
  Goal unlinked(&owner, &traits);
  unlinked.Reset();
  Knows(owner, gmKnowledgeModel::Awareness_Aware, true);
  unlinked.Update(0.1f);
  EXPECT_EQ(unlinked.GetState(), Goal::State_Searching);
}

TEST_F(TurretAttack, SeenTheOpponentStartsABurstOfTheClipOnTargetThenPausesAndStartsAgain) {
  Owner owner(0x100000000ull);
  owner.SetStateFlag(gmCreatureAI::AISTATE_PATROL);
  Goal goal(&owner, &traits);
  goal.SetActor(&body);
  goal.Reset();
  // Aware but unseen, it searches and stays on patrol.
  Knows(owner, gmKnowledgeModel::Awareness_Lost, false);
  goal.Update(0.1f);
  EXPECT_EQ(goal.GetState(), Goal::State_Searching);
  EXPECT_TRUE(owner.IsStateFlagSet(gmCreatureAI::AISTATE_PATROL));
  // Seen, it fights: the burst starts with its whole clip and no wait.
  Knows(owner, gmKnowledgeModel::Awareness_Aware, true);
  goal.Update(0.1f);
  EXPECT_EQ(goal.GetState(), Goal::State_Firing);
  EXPECT_EQ(goal.GetShotsLeft(), 3);
  EXPECT_TRUE(owner.IsStateFlagSet(gmCreatureAI::AISTATE_COMBAT));
  EXPECT_FALSE(owner.IsStateFlagSet(gmCreatureAI::AISTATE_PATROL));
  // Off target it holds its fire, however long.
  ASSERT_FALSE(body.IsOnTarget());
  for (int i = 0; i < 5; ++i) goal.Update(0.1f);
  EXPECT_EQ(goal.GetVolleys(), 0);
  // On target: a shot at once, the next two 0.2 s apart, then the pause.
  OnTarget();
  goal.Update(0.05f);
  EXPECT_EQ(goal.GetVolleys(), 1);
  EXPECT_EQ(goal.GetShotsLeft(), 2);
  EXPECT_FLOAT_EQ(goal.GetTimer(), 0.2f);
  goal.Update(0.15f);
  EXPECT_EQ(goal.GetVolleys(), 1) << "the bullet delay not yet over";
  goal.Update(0.05f);
  EXPECT_EQ(goal.GetVolleys(), 2);
  goal.Update(0.2f);
  EXPECT_EQ(goal.GetVolleys(), 3);
  EXPECT_EQ(goal.GetState(), Goal::State_Pausing);
  EXPECT_FLOAT_EQ(goal.GetTimer(), 2.0f);
  // The pause runs out: a new burst while seen.
  for (int i = 0; i < 19; ++i) goal.Update(0.1f);
  EXPECT_EQ(goal.GetState(), Goal::State_Pausing);
  goal.Update(0.11f);
  EXPECT_EQ(goal.GetState(), Goal::State_StartBurst);
  goal.Update(0.1f);
  EXPECT_EQ(goal.GetState(), Goal::State_Firing);
  EXPECT_EQ(goal.GetShotsLeft(), 3);
}

TEST_F(TurretAttack, LosingSightMidBurstEndsTheBurstAtTheNextShotAndThePauseThenSearches) {
  Owner owner(0x100000000ull);
  Goal goal(&owner, &traits);
  goal.SetActor(&body);
  goal.Reset();
  Knows(owner, gmKnowledgeModel::Awareness_Aware, true);
  OnTarget();
  goal.Update(0.1f);
  goal.Update(0.1f);
  ASSERT_EQ(goal.GetVolleys(), 1);
  Knows(owner, gmKnowledgeModel::Awareness_Lost, false);
  goal.Update(0.2f);
  EXPECT_EQ(goal.GetVolleys(), 2);
  EXPECT_EQ(goal.GetState(), Goal::State_Pausing) << "two of three shots, the burst ended";
  for (int i = 0; i < 21; ++i) goal.Update(0.1f);
  EXPECT_EQ(goal.GetState(), Goal::State_Searching);
}

TEST_F(TurretAttack, AnAlwaysAwareTypeStartsWithARandomPauseAndFiresUnnoticedAndUnseen) {
  traits.alwaysAware = true;
  Owner owner(0x100000000ull);
  Goal goal(&owner, &traits);
  goal.SetActor(&body);
  const std::uint32_t seed = gmSoundRandom::OwnSeed();
  for (int i = 0; i < 20; ++i) {
    goal.Reset();
    EXPECT_EQ(goal.GetState(), Goal::State_Pausing);
    EXPECT_GE(goal.GetTimer(), 1.0f);
    EXPECT_LE(goal.GetTimer(), 3.0f);
  }
  gmSoundRandom::OwnSeed() = seed;
  Knows(owner, gmKnowledgeModel::Awareness_Unaware, false);
  OnTarget();
  for (int i = 0; i < 40 && goal.GetVolleys() == 0; ++i) goal.Update(0.1f);
  EXPECT_EQ(goal.GetVolleys(), 1);
}

TEST_F(TurretAttack, TheBossGunsHoldFireOutsideTheirRangeWhileTheTimerRunsOtherTurretsIgnoreIt) {
  traits.attackRangeMin = 20.0f;
  traits.attackRangeMax = 100.0f;
  struct Case {
    const char* name;
    std::uint64_t type;
    float distance;
    bool fires;
  };
  const Case cases[] = {{"BossTooNear", 0x200000000ull, 10.0f, false},
                        {"BossInRange", 0x200000000ull, 50.0f, true},
                        {"BossTooFar", 0x200000000ull, 150.0f, false},
                        {"MannedTooNear", 0x100000000ull, 10.0f, true},
                        {"MannedTooFar", 0x100000000ull, 150.0f, true}};
  for (const Case& c : cases) {
    Owner owner(c.type);
    Goal goal(&owner, &traits);
    goal.SetActor(&body);
    goal.Reset();
    Knows(owner, gmKnowledgeModel::Awareness_Aware, true);
    owner.GetKnowledgeModel()->m_distanceToEnemySq = c.distance * c.distance;
    OnTarget();
    goal.Update(0.1f);
    goal.Update(0.1f);
    EXPECT_EQ(goal.GetVolleys() > 0, c.fires) << c.name;
    if (!c.fires) EXPECT_LT(goal.GetTimer(), 0.0f) << c.name << ": the timer still runs";
  }
}

}  // namespace turretAttackGoalTest
