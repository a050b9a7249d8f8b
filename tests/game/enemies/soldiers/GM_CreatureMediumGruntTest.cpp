// The medium soldier's mind on a soldier of the battle fixture, its decisions driven by hand: the cover logic
// (a standing riot shield, the distance outside the active zone, creatures that always use cover, a fresh
// attack on a weak soldier), the flee countdown of a soldier with and without grenades, aware or not, and
// the combat choice's melee only within ten units and with the melee token.
#include "game/enemies/soldiers/GM_CreatureMediumGrunt.h"

#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/goals/GM_CombatZoneManager.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/ai/goals/TS_Battle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using AI = gmShadelingAI;
constexpr float kNow = 50.0f;

class MediumMind : public tsBattle::Battle {
 protected:
  // Soldier 10 fighting at (100, 100): in combat, seeing the player, one cover point known.
  gmCreatureMediumGrunt& Fighter(const std::vector<std::pair<std::string, std::string>>& fields = {}) {
    Begin(1, 2, "group 1 0\npoint 100 103 1\n", {}, fields);
    Place(10, mlVector3D(100, 100, 1));
    Place(11, mlVector3D(20, 180, 1));
    Place(1, mlVector3D(30, 180, 1));
    At(kNow);
    auto* soldier = dynamic_cast<gmCreatureMediumGrunt*>(AI(10));
    EXPECT_NE(soldier, nullptr);
    soldier->DoStateChange(AI::c_combat);
    gmKnowledgeModel* knows = Knows(10);
    knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_HAS_SEEN, true);
    knows->m_awareness = gmKnowledgeModel::Awareness_Aware;
    knows->m_lastKnownPosition = mlVector3D(100, 120, 1);
    knows->m_distanceToEnemySq = 400.0f;
    // Never attacked.
    knows->m_lastAttack.time = -1.0f;
    return *soldier;
  }
  gmCoverPoint* Point() { return &gmCoverPointManager::GetGroup(0)->GetPoints()[0]; }
  void Suits(float s) { Knows(10)->m_coverOpportunity.SetBest(Point(), s); }
  // One decision; the knowledge keeps what the test set (no knowledge pass runs).
  void Decide(gmCreatureMediumGrunt& soldier, float dt = 0.1f) {
    Knows(10)->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, true);
    soldier.UpdateDecisionLogic(dt);
  }
  // Out of cover with threshold 100 and a cover timer of 10 s or more: what the cover-timer message leaves.
  void LeaveCoverByMessage(gmCreatureMediumGrunt& soldier) {
    gmCreatureMessageManager::SendMessage(&soldier, gmCreatureMessage::MSG_COVER_TIMER, &soldier);
    Decide(soldier);
    ASSERT_FALSE(soldier.IsInCover());
    ASSERT_EQ(soldier.GetCoverThreshold(), 100.0f);
    ASSERT_GE(soldier.GetCoverTimer(), 9.9f);
  }
  // Zones whose edges lie `outside` units from the soldier (negative: the soldier inside), all added first (the
  // list may move as it grows); then each made active in turn.
  void AddZones(const std::vector<float>& outside) {
    for (float o : outside) {
      gmCombatZone zone(nullptr);
      zone.m_position = mlVector3D(60, 100, 1);
      zone.m_radius = 40.0f - o;
      gmCombatZoneManager::GetZones()->push_back(zone);
    }
    m_firstZone = gmCombatZoneManager::GetZones()->size() - outside.size();
  }
  void ActivateZone(std::size_t i) {
    gmCombatZoneManager::SetActiveZone(&(*gmCombatZoneManager::GetZones())[m_firstZone + i]);
  }
  std::size_t m_firstZone = 0;
  void TearDown() override {
    gmCreatureSystemTesting::SetCreaturesAlwaysUseCover(false);
    Battle::TearDown();
  }
};

TEST_F(MediumMind, ASoldierBehindAStandingRiotShieldNeverTakesCoverAndLeavesCoverItWasIn) {
  NeedGrenadeSoldier();
  gmCreatureMediumGrunt& soldier = Fighter({{"HasShield", "true"}});
  auto* body = dynamic_cast<gmActorMediumGrunt*>(soldier.GetActor());
  ASSERT_NE(body, nullptr);
  ASSERT_GT(body->GetRiotShieldHealth(), 0.0f);
  Suits(95.0f);
  // Freshly attacked, cover suiting it well, the threshold drawn: none of it sends it into cover.
  Knows(10)->m_lastAttack.time = kNow - 0.5f;
  for (int i = 0; i < 5; ++i) {
    Decide(soldier);
    EXPECT_FALSE(soldier.IsInCover()) << i;
  }
  // Put in cover, it leaves at its next decision.
  soldier.SetStateFlag(AI::c_takingCover);
  Decide(soldier);
  EXPECT_FALSE(soldier.IsInCover());
  EXPECT_EQ(soldier.GetCoverThreshold(), 100.0f);
  // Its shield spent, the same cover takes it.
  body->SetRiotShieldHealth(0.0f, nullptr);
  Decide(soldier);
  EXPECT_TRUE(soldier.IsInCover());
  EXPECT_NE(soldier.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
}

TEST_F(MediumMind, TheThresholdRisesWithTheDistanceOutsideTheZoneWhereItLeavesCoverAndWaitsThreeToFiveSeconds) {
  gmCreatureMediumGrunt& soldier = Fighter();
  Suits(95.0f);
  struct Case {
    float outside;
    float low, high;
  };
  const Case cases[] = {{5.0f, 50.0f, 70.0f}, {-3.0f, 45.0f, 65.0f}, {0.0f, 45.0f, 65.0f}};
  AddZones({5.0f, -3.0f, 0.0f});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.outside);
    ActivateZone(i);
    for (std::uint32_t seed : {1u, 77u, 4242u, 65000u}) {
      gmSoundRandom::OwnSeed() = seed;
      soldier.ClearStateFlag(AI::c_takingCover);
      // Its cover timer run down: the threshold is drawn at this decision.
      Decide(soldier, 31.0f);
      if (c.outside > 0.0f) {
        EXPECT_GE(soldier.GetCoverThreshold(), c.low);
        EXPECT_LE(soldier.GetCoverThreshold(), c.high);
        EXPECT_FALSE(soldier.IsInCover()) << "95 suits it, but outside the zone it takes no cover";
        // In cover outside the zone, it leaves and waits three to five seconds.
        soldier.SetStateFlag(AI::c_takingCover);
        Decide(soldier);
        EXPECT_FALSE(soldier.IsInCover());
        EXPECT_GE(soldier.GetCoverTimer(), 3.0f);
        EXPECT_LE(soldier.GetCoverTimer(), 5.0f);
      } else {
        // Inside, 95 is above any threshold drawn, and it takes cover with its threshold and timer reset.
        EXPECT_TRUE(soldier.IsInCover());
        EXPECT_EQ(soldier.GetCoverThreshold(), 0.0f);
        EXPECT_GE(soldier.GetCoverTimer(), 10.0f);
        EXPECT_LE(soldier.GetCoverTimer(), 30.0f);
        // The threshold drawn: out of cover with cover suiting it just below the range's low end, it stays out.
        soldier.ClearStateFlag(AI::c_takingCover);
        Suits(c.low - 0.01f);
        Decide(soldier, 31.0f);
        EXPECT_GE(soldier.GetCoverThreshold(), c.low);
        EXPECT_LE(soldier.GetCoverThreshold(), c.high);
        EXPECT_FALSE(soldier.IsInCover());
        Suits(95.0f);
      }
    }
  }
}

TEST_F(MediumMind, WhileCreaturesAlwaysUseCoverEveryThresholdDrawnIsTwenty) {
  gmCreatureMediumGrunt& soldier = Fighter();
  gmCreatureSystemTesting::SetCreaturesAlwaysUseCover(true);
  for (std::uint32_t seed : {3u, 999u}) {
    gmSoundRandom::OwnSeed() = seed;
    Suits(10.0f);
    Decide(soldier, 31.0f);
    EXPECT_EQ(soldier.GetCoverThreshold(), 20.0f);
    EXPECT_FALSE(soldier.IsInCover()) << "10 is not above 20";
    Suits(21.0f);
    Decide(soldier);
    EXPECT_TRUE(soldier.IsInCover());
    // Cover that no longer suits sends it out when the next threshold (20) is drawn; leaving sets 100.
    Suits(20.0f);
    Decide(soldier, 31.0f);
    EXPECT_FALSE(soldier.IsInCover()) << "at the threshold it leaves";
    EXPECT_EQ(soldier.GetCoverThreshold(), 100.0f);
  }
}

TEST_F(MediumMind, AFreshAttackSendsAWeakSoldierIntoCoverAtOnceButNotAStrongerOne) {
  struct Case {
    float health;
    float attackedAgo;
    float suitability;
    bool point;
    bool cover;
  };
  const Case cases[] = {
      {0.1f, 0.5f, 50.0f, true, true},     // weak: 50 is above 45
      {0.3f, 0.5f, 50.0f, true, false},    // stronger: 50 is not above 60
      {0.3f, 0.5f, 61.0f, true, true},     // any health above 60
      {0.1f, 1.0f, 50.0f, true, false},    // a second ago is not recent
      {0.1f, 0.5f, 45.0f, true, false},    // weak needs above 45
      {0.1f, 0.5f, 50.0f, false, false},   // no cover point known
  };
  gmCreatureMediumGrunt& soldier = Fighter();
  gmActorBase* body = soldier.GetActor();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << " " << c.attackedAgo << " " << c.suitability << " " << c.point);
    // Out of cover, the threshold (100) out of reach: only the attack can send it into cover.
    Knows(10)->m_lastAttack.time = -1.0f;
    Suits(0.0f);
    LeaveCoverByMessage(soldier);
    body->SetHealth(body->GetMaxHealth() * c.health);
    Knows(10)->m_coverOpportunity.SetBest(c.point ? Point() : nullptr, c.suitability);
    Knows(10)->m_lastAttack.time = kNow - c.attackedAgo;
    Decide(soldier);
    EXPECT_EQ(soldier.IsInCover(), c.cover);
    if (c.cover) {
      EXPECT_EQ(soldier.GetCoverThreshold(), 0.0f);
    }
  }
  soldier.ResetBehaviour(true);
}

// Under fire outside the zone a soldier stays out of cover: it neither takes cover for the attack nor leaves
// it again in the same decision (which drew a fresh three-to-five-second timer at every update and reported a
// cover taken and left each time). Its threshold stays as drawn and its timer runs down; back inside the zone
// the same attack sends it into cover.
TEST_F(MediumMind, UnderFireOutsideTheZoneItTakesNoCoverAndItsTimerRunsOnInsideTheAttackSendsItIn) {
  gmCreatureMediumGrunt& soldier = Fighter();
  Suits(95.0f);
  AddZones({2.0f, -3.0f});
  ActivateZone(0);
  // The threshold drawn two outside the zone, from [47, 67]: 95 lies above it, yet outside it takes no cover.
  Decide(soldier, 31.0f);
  const float threshold = soldier.GetCoverThreshold();
  ASSERT_GE(threshold, 47.0f);
  ASSERT_LE(threshold, 67.0f);
  ASSERT_FALSE(soldier.IsInCover());
  Knows(10)->m_lastAttack.time = kNow - 0.2f;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const float timer = soldier.GetCoverTimer();
    Decide(soldier, 0.1f);
    EXPECT_FALSE(soldier.IsInCover());
    EXPECT_EQ(soldier.GetCoverThreshold(), threshold);
    EXPECT_FLOAT_EQ(soldier.GetCoverTimer(), timer - 0.1f);
  }
  ActivateZone(1);
  Decide(soldier, 0.1f);
  EXPECT_TRUE(soldier.IsInCover());
  EXPECT_EQ(soldier.GetCoverThreshold(), 0.0f);
  soldier.ResetBehaviour(true);
}

struct FleeCase {
  bool grenades;
  bool aware;
  float low, high;
};

class MediumFlee : public MediumMind, public testing::WithParamInterface<FleeCase> {};

TEST_P(MediumFlee, TheCountdownIsATenthAtMostWithGrenadesAndRunsAtThreeTenthsWhileUnaware) {
  const FleeCase& c = GetParam();
  gmCreatureMediumGrunt& soldier = Fighter({{"HasGrenades", c.grenades ? "true" : "false"}});
  Knows(10)->m_awareness = c.aware ? gmKnowledgeModel::Awareness_Aware : gmKnowledgeModel::Awareness_Unaware;
  for (std::uint32_t seed : {5u, 600u, 33333u}) {
    gmSoundRandom::OwnSeed() = seed;
    const float countdown = soldier.GetFleeCountdown();
    EXPECT_GE(countdown, c.low);
    EXPECT_LE(countdown, c.high);
    // Seconds of game time the countdown lasts.
    const float lasts = c.aware ? countdown : countdown / 0.3f;
    const float step = 0.001f;
    if (lasts > 2.0f * step) {
      soldier.FleeExplosionDecisionLogic(lasts - 2.0f * step);
      EXPECT_FALSE(soldier.IsStateFlagSet(AI::c_fleeingExplosion)) << "not yet";
    }
    soldier.FleeExplosionDecisionLogic(4.0f * step);
    EXPECT_TRUE(soldier.IsStateFlagSet(AI::c_fleeingExplosion));
    EXPECT_TRUE(soldier.IsAlert());
    EXPECT_FALSE(soldier.IsStateFlagSet(AI::c_combat)) << "fleeing is a mode of its own";
    // The flee goal takes over at the next goal choice; the countdown is drawn again.
    soldier.UpdateGoals(0.1f);
    EXPECT_EQ(soldier.GetCurrentGoalType(), AIGOAL_FLEE_EXPLOSION);
    EXPECT_GE(soldier.GetFleeCountdown(), c.low);
    EXPECT_LE(soldier.GetFleeCountdown(), c.high);
    soldier.DoStateChange(AI::c_combat);
  }
  soldier.ResetBehaviour(true);
}

INSTANTIATE_TEST_SUITE_P(GrenadesAndAwareness, MediumFlee,
                         testing::Values(FleeCase{true, true, 0.0f, 0.1f}, FleeCase{true, false, 0.0f, 0.1f},
                                         FleeCase{false, true, 0.1f, 0.2f}, FleeCase{false, false, 0.1f, 0.2f}));

TEST_F(MediumMind, ACountdownRunBelowItsRangeIsDrawnAgainOnlyFourSecondsAfterTheLastProjectile) {
  gmCreatureMediumGrunt& soldier = Fighter();
  // Run most of it down: below the plain soldier's 0.1 but not out.
  const float countdown = soldier.GetFleeCountdown();
  soldier.FleeExplosionDecisionLogic(countdown - 0.05f);
  ASSERT_NEAR(soldier.GetFleeCountdown(), 0.05f, 1e-5f);
  Knows(10)->GetProximalProjectile()->time = kNow - 3.9f;
  Decide(soldier);
  EXPECT_NEAR(soldier.GetFleeCountdown(), 0.05f, 1e-5f) << "a projectile 3.9 s ago";
  Knows(10)->GetProximalProjectile()->time = kNow - 4.1f;
  Decide(soldier);
  EXPECT_GE(soldier.GetFleeCountdown(), 0.1f);
  EXPECT_LE(soldier.GetFleeCountdown(), 0.2f);
}

TEST_F(MediumMind, MeleeOnlyNearerThanTenUnitsOnAReachableOpponentAndWithTheToken) {
  gmCreatureMediumGrunt& soldier = Fighter();
  gmCreatureAI* enemy = AI(1);
  gmKnowledgeModel* knows = Knows(10);
  knows->m_enemyInterest = enemy;
  gmPathfinderMap* map = gmPathfinderManager::GetInstance()->GetMap();
  gmActorBase* enemyBody = enemy->GetActor();
  enemyBody->SetNavigationSector(map->GetSector3D(enemy->GetPosition(), nullptr, 0));
  ASSERT_NE(enemyBody->GetNavigationSector(), nullptr);
  struct Case {
    const char* name;
    float distanceSq;
    bool sector;
    bool tokenTaken;
    bool knows;
    gmAiGoalType goal;
  };
  const Case cases[] = {
      {"just within ten", 99.9f, true, false, true, AIGOAL_MELEE},
      {"exactly ten", 100.0f, true, false, true, AIGOAL_ATTACK_OPPONENT},
      {"the opponent off the map", 25.0f, false, false, true, AIGOAL_ATTACK_OPPONENT},
      {"the token held by another", 25.0f, true, true, true, AIGOAL_ATTACK_OPPONENT},
      {"its place unknown", 25.0f, true, false, false, AIGOAL_ATTACK_OPPONENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    soldier.ResetBehaviour(true);
    soldier.SetCurrentGoal(AIGOAL_ATTACK_OPPONENT, nullptr, false);
    knows->m_distanceToEnemySq = c.distanceSq;
    knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN, c.knows);
    enemyBody->SetNavigationSector(c.sector ? map->GetSector3D(enemy->GetPosition(), nullptr, 0) : nullptr);
    if (c.tokenTaken) {
      ASSERT_TRUE(AI(11)->RequestMeleeToken());
    }
    soldier.UpdateGoals(0.1f);
    EXPECT_EQ(soldier.GetCurrentGoalType(), c.goal);
    if (c.tokenTaken) AI(11)->ReleaseMeleeToken();
  }
  soldier.ResetBehaviour(true);
}

TEST_F(MediumMind, AnInvitationToASoldierThatHasGatheredIsTakenAndIgnored) {
  gmCreatureMediumGrunt& soldier = Fighter();
  soldier.DoStateChange(AI::c_patrol);
  dynamic_cast<gmActorSimple*>(soldier.GetActor())->SetAlert(false);
  Knows(10)->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_HAS_SEEN, false);
  // Gathering complete: it searches, and has gathered for good.
  gmCreatureMessageManager::SendMessage(&soldier, gmCreatureMessage::MSG_GATHERED_ATTACK, AI(11));
  soldier.UpdatePatrolSearchLogic();
  EXPECT_TRUE(soldier.HasGathered());
  EXPECT_EQ(soldier.GetStateFlags() & gmCreatureAI::AISTATE_EXCLUSIVE_MASK, AI::c_search);
  gmCreatureMessageManager::SendMessage(&soldier, gmCreatureMessage::MSG_GATHER, AI(11));
  soldier.UpdatePatrolSearchLogic();
  EXPECT_FALSE(soldier.IsStateFlagSet(AI::c_followingFriend));
  EXPECT_EQ(soldier.GetFollowedFriend(), nullptr);
  EXPECT_FALSE(Knows(10)->ReceivedMessage(gmCreatureMessage::MSG_GATHER, false)) << "taken from the queue";
}

TEST_F(MediumMind, AnInvitationAlertsAPatrollerThatFollowsItsSenderOnce) {
  gmCreatureMediumGrunt& soldier = Fighter();
  soldier.DoStateChange(AI::c_patrol);
  dynamic_cast<gmActorSimple*>(soldier.GetActor())->SetAlert(false);
  Knows(10)->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_HAS_SEEN, false);
  gmCreatureMessageManager::SendMessage(&soldier, gmCreatureMessage::MSG_GATHER, AI(11));
  soldier.UpdatePatrolSearchLogic();
  EXPECT_EQ(soldier.GetStateFlags() & gmCreatureAI::AISTATE_EXCLUSIVE_MASK, AI::c_followingFriend | AI::c_search);
  EXPECT_EQ(soldier.GetFollowedFriend(), AI(11));
  EXPECT_TRUE(soldier.HasGathered());
  EXPECT_TRUE(soldier.IsAlert());
}

}  // namespace
