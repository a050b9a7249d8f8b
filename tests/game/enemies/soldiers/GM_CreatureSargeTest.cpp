// The sergeant's mind on a level of his own, driven decision by decision: he leads squad 0 of light soldiers
// (ids 2 on), linked (or not) to a generator (30) of two more. His first strength is counted at his first
// decision; the call for reinforcements comes once, when a quarter of it or less is left; under two members he
// leaves his squad; his stealth suit is off while he leads, below a quarter of his health, in melee and when
// dying; a search longer than "MaxSearchTime" sends him back to patrol with the flags exactly 0x1002; the sword
// duel needs the target within 55 and the melee token; a rule of his goal choice whose slot he lacks is passed.
#include "game/enemies/soldiers/GM_CreatureSarge.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/spawning/GM_CreatureGeneratorBase.h"
#include "game/ai/commands/GM_Command_TriggerLinkedCreatures.h"
#include "game/ai/commands/GM_SignalFlareCommand.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/enemies/soldiers/GM_ActorSarge.h"
#include "game/enemies/soldiers/GM_ShadelingAI.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tools/coverpoints/TL_CoverPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sargeMindTest {

using AI = gmShadelingAI;

std::string Fields() {
  return "\t\tInteger \"False\" \"Health\" 100 \"\"\n"
         "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
         "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
         "\t\tBool \"False\" \"Generate\" true \"\"\n"
         "\t\tInteger \"False\" \"SquadID\" -1 \"\"\n"
         "\t\tBool \"False\" \"IsSquadLeader\" false \"\"\n";
}

std::string SargeDictionary() {
  return tsActors::Dictionary(
      tsActors::Type("CreatureSarge", Fields() + "\t\tBool \"False\" \"HasStealthSuit\" false \"\"\n"
                                                 "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n") +
      tsActors::Type("CreatureLightGrunt", Fields()) +
      tsActors::Type("CreatureGenerator",
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tFloat \"False\" \"ActivationProximity\" 0 \"\"\n"
                     "\t\tInteger \"False\" \"Type\" 0 \"\"\n"
                     "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

class SargeMind : public tsCreatureLife::CreatureLife {
 protected:
  // The sergeant (1) at (100, 100) with `members` light soldiers in his squad 0 (or alone with none), his
  // "Links" to the generator 30 when `links`, and his suit when `suit`.
  gmCreatureSarge& Begin(int members, bool links, bool suit = false) {
    gmActorPoolManager::SetPoolCapacity("gmActorSarge", 2);
    Dictionary(SargeDictionary());
    m_root.Write("Levels/Sample/pathfinder.gbin", tsPathfind::Write(*tsPathfind::Grid(20, {}), true));
    std::vector<tl::CoverPointGroup> groups;
    std::string error;
    EXPECT_TRUE(tl::ParseCoverPoints("", groups, error)) << error;
    m_root.Write("Levels/Sample/coverpoints.gbin", tl::WriteCoverPoints(groups, true));
    std::vector<tsCreatureLife::Object> objects;
    tsCreatureLife::Object sarge{"CreatureSarge", 1, {{"Position", "100 100 0"}}};
    if (members > 0) {
      sarge.fields.push_back({"SquadID", "0"});
      sarge.fields.push_back({"IsSquadLeader", "true"});
    }
    if (links) sarge.fields.push_back({"Links", "1 30"});
    if (suit) sarge.fields.push_back({"HasStealthSuit", "true"});
    objects.push_back(sarge);
    for (int i = 0; i < members; ++i)
      objects.push_back(
          {"CreatureLightGrunt", 2 + i, {{"Position", std::to_string(90 + 5 * i) + " 110 0"}, {"SquadID", "0"}}});
    objects.push_back({"CreatureGenerator", 30, {{"Position", "150 150 0"}, {"Links", "2 31 32"}}});
    for (int id : {31, 32})
      objects.push_back({"CreatureLightGrunt", id, {{"Position", "150 150 1"}, {"Generate", "false"}}});
    Start(objects);
    for (int i = 0; i < 10; ++i) gmCreatureSystem::Update(0.1f);
    gmCreatureSarge* s = dynamic_cast<gmCreatureSarge*>(gmCreatureSystem::FindCreature(1));
    EXPECT_NE(s, nullptr);
    EXPECT_TRUE(s->IsStatus(gmCreatureBase::Status_Active));
    s->ResetBehaviour(true);
    gmSoundRandom::OwnSeed() = 4321;
    return *s;
  }
  void TearDown() override {
    gmSoundRandom::OwnSeed() = gmSoundRandom::kInitialSeed;
    CreatureLife::TearDown();
  }
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }
  // Fighting: in combat, seeing his enemy at squared distance `d2`. The enemy is the generator's first soldier,
  // not yet made, standing on the map where his placement puts him (the tests' robot has no body on the map).
  void Fight(gmCreatureSarge& sarge, float d2) {
    sarge.SetStateFlagExclusive(AI::c_combat);
    gmKnowledgeModel* knows = sarge.GetKnowledgeModel();
    knows->m_enemyInterest = AI(31);
    knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_HAS_SEEN, true);
    knows->m_awareness = gmKnowledgeModel::Awareness_Aware;
    knows->m_distanceToEnemySq = d2;
  }
  void Decide(gmCreatureSarge& sarge, float d2) {
    sarge.GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_HAS_SEEN, true);
    sarge.GetKnowledgeModel()->m_distanceToEnemySq = d2;
    sarge.UpdateDecisionLogic(0.1f);
  }
};

TEST_F(SargeMind, WithoutLinksHeNeverTakesTheReinforcementGoal) {
  gmCreatureSarge& sarge = Begin(4, false);
  EXPECT_TRUE(sarge.GetReinforcements().empty());
  EXPECT_FALSE(sarge.AreReinforcementsAvailable());
  Fight(sarge, 10000.0f);
  Decide(sarge, 10000.0f);
  EXPECT_EQ(sarge.GetInitialSquadSize(), 4);
  for (int id = 2; id <= 4; ++id) {
    AI(id)->LeaveSquad();
    Decide(sarge, 10000.0f);
    EXPECT_NE(sarge.GetCurrentGoalType(), AIGOAL_CALL_REINFORCEMENTS) << id;
  }
}

TEST_F(SargeMind, ASquadOfFourCallsItsReinforcementsWhenOneIsLeftAndOnlyOnce) {
  gmCreatureSarge& sarge = Begin(4, true);
  ASSERT_EQ(sarge.GetReinforcements().size(), 1u);
  EXPECT_TRUE(sarge.AreReinforcementsAvailable());
  EXPECT_EQ(sarge.GetInitialSquadSize(), 4) << "counted at his first decision";
  Fight(sarge, 10000.0f);
  // Three of four, two of four: still his own squad's fight.
  for (int id : {2, 3}) {
    AI(id)->LeaveSquad();
    Decide(sarge, 10000.0f);
    EXPECT_EQ(sarge.GetCurrentGoalType(), AIGOAL_SQUAD_COMMAND) << id;
    EXPECT_TRUE(sarge.AreReinforcementsAvailable());
  }
  // One of four: a quarter.
  AI(4)->LeaveSquad();
  Decide(sarge, 10000.0f);
  EXPECT_EQ(sarge.GetCurrentGoalType(), AIGOAL_CALL_REINFORCEMENTS);
  EXPECT_FALSE(sarge.AreReinforcementsAvailable());
  EXPECT_FALSE(sarge.HasMeleeToken());
  // The goal plans the flare, then the call to the generator, once; then it is finished.
  auto* body = dynamic_cast<gmActorSarge*>(sarge.GetActor());
  ASSERT_NE(body, nullptr);
  auto* flare = dynamic_cast<gmSignalFlareCommand*>(body->GetCommand(static_cast<gmActorSimple::CommandIndex>(16)));
  auto* call =
      dynamic_cast<gmCommand_TriggerLinkedCreatures*>(body->GetCommand(static_cast<gmActorSimple::CommandIndex>(17)));
  ASSERT_NE(flare, nullptr);
  ASSERT_NE(call, nullptr);
  // The goal plans the two commands; his plan runs them.
  for (int i = 0; i < 20 && call->GetCalledCount() == 0; ++i) {
    body->Update(0.1f);
    Decide(sarge, 10000.0f);
    sarge.UpdateBehaviour(0.1f);
  }
  // His body here has no figure: the flare has nothing to fire with and ends at once, and the call follows.
  EXPECT_EQ(flare->GetLaunchCount(), 0);
  EXPECT_FALSE(flare->IsActive());
  EXPECT_EQ(call->GetCalledCount(), 1);
  auto* generator = dynamic_cast<gmCreatureGeneratorBase*>(gmCreatureSystem::FindCreature(30));
  ASSERT_NE(generator, nullptr);
  for (int i = 0; i < 5 && !generator->HasBeenTriggeredByMessage(); ++i) gmCreatureSystem::Update(0.1f);
  EXPECT_TRUE(generator->HasBeenTriggeredByMessage()) << "the call reached the generator";
  Fight(sarge, 10000.0f);
  // Never again.
  for (int i = 0; i < 10; ++i) {
    sarge.GetActor()->Update(0.1f);
    Decide(sarge, 10000.0f);
    sarge.UpdateBehaviour(0.1f);
  }
  EXPECT_EQ(sarge.GetCurrentGoalType(), AIGOAL_SQUAD_COMMAND);
}

TEST_F(SargeMind, UnderTwoMembersHeLeavesHisSquadAndFightsAlone) {
  gmCreatureSarge& sarge = Begin(1, false);
  ASSERT_TRUE(sarge.LeadsASquad());
  Fight(sarge, 10000.0f);
  Decide(sarge, 10000.0f);
  EXPECT_TRUE(sarge.IsInASquad());
  EXPECT_EQ(sarge.GetCurrentGoalType(), AIGOAL_SQUAD_COMMAND);
  AI(2)->LeaveSquad();
  Decide(sarge, 10000.0f);
  EXPECT_FALSE(sarge.IsInASquad());
  sarge.ResetBehaviour(true);
  Fight(sarge, 10000.0f);
  Decide(sarge, 10000.0f);
  EXPECT_EQ(sarge.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT) << "a lone sergeant's own attack";
}

TEST_F(SargeMind, HisSuitIsOffWhileHeLeadsBelowAQuarterOfHisHealthInMeleeAndWhenDying) {
  gmCreatureSarge& leader = Begin(1, false, true);
  ASSERT_NE(leader.GetStealthSuit(), nullptr);
  Decide(leader, 10000.0f);
  EXPECT_FALSE(leader.GetStealthSuit()->IsActive()) << "leading his squad";
  AI(2)->LeaveSquad();
  Decide(leader, 10000.0f);
  ASSERT_FALSE(leader.IsInASquad());
  gmActorBase* body = leader.GetActor();
  ASSERT_NE(body, nullptr);
  const float full = body->GetMaxHealth();
  struct Case {
    float health;
    std::uint64_t flags;
    const char* off;  // why the suit is off, null when it is on
  };
  for (const Case& c : {Case{1.0f, 0, nullptr}, Case{0.26f, 0, nullptr}, Case{0.25f, 0, "at a quarter of his health"},
                        Case{0.1f, 0, "at a quarter of his health"}, Case{1.0f, AI::c_dying, "dying"},
                        Case{0.1f, AI::c_dying, "dying"}, Case{1.0f, 0x100000ull, "in melee"}}) {
    body->SetHealth(c.health * full);
    leader.SetStateFlagExclusive(AI::c_patrol | c.flags);
    EXPECT_EQ(leader.WantsStealthSuitOn(), c.off == nullptr) << c.health << " 0x" << std::hex << c.flags;
    EXPECT_STREQ(leader.StealthSuitOffReason(), c.off) << c.health << " 0x" << std::hex << c.flags;
  }
  // Through his decisions: patrolling at a quarter of his health the suit goes off, and back on above it.
  leader.SetStateFlagExclusive(AI::c_patrol);
  body->SetHealth(0.25f * full);
  leader.UpdateDecisionLogic(0.1f);
  EXPECT_FALSE(leader.GetStealthSuit()->IsActive());
  body->SetHealth(0.3f * full);
  leader.UpdateDecisionLogic(0.1f);
  EXPECT_TRUE(leader.GetStealthSuit()->IsActive());
  body->SetHealth(full);
  // In melee, and on again once he has left it.
  Fight(leader, 400.0f);
  Decide(leader, 400.0f);
  ASSERT_EQ(leader.GetCurrentGoalType(), AIGOAL_MELEE);
  EXPECT_FALSE(leader.WantsStealthSuitOn());
  leader.ResetBehaviour(true);
  Fight(leader, 10000.0f);
  Decide(leader, 10000.0f);
  Decide(leader, 10000.0f);
  EXPECT_EQ(leader.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_TRUE(leader.GetStealthSuit()->IsActive());
}

TEST_F(SargeMind, ASearchLongerThanItsLongestTimeEndsInPatrolWithFlagsExactly0x1002) {
  gmCreatureSarge& sarge = Begin(0, false);
  sarge.DoStateChange(AI::c_search);
  gmKnowledgeModel* knows = sarge.GetKnowledgeModel();
  knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, false);
  knows->m_searchTime = 89.0f;
  sarge.UpdateDecisionLogic(0.1f);
  EXPECT_TRUE(sarge.IsStateFlagSet(AI::c_search)) << "not yet";
  knows->m_searchTime = 90.5f;
  sarge.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(sarge.GetStateFlags(), 0x1002ull);
  EXPECT_EQ(sarge.GetCurrentGoalType(), AIGOAL_PATROL);
}

TEST_F(SargeMind, TheSwordDuelNeedsTheTargetWithin55AndTheMeleeToken) {
  gmCreatureSarge& sarge = Begin(0, false);
  struct Case {
    float d2;
    gmAiGoalType goal;
  };
  for (const Case& c :
       {Case{3000.0f, AIGOAL_MELEE}, Case{3025.0f, AIGOAL_ATTACK_OPPONENT}, Case{400.0f, AIGOAL_MELEE}}) {
    sarge.ResetBehaviour(true);
    Fight(sarge, c.d2);
    Decide(sarge, c.d2);
    EXPECT_EQ(sarge.GetCurrentGoalType(), c.goal) << c.d2;
  }
  // Another creature holds the only token: he keeps his attack.
  sarge.ResetBehaviour(true);
  gmCreatureSarge& other = *dynamic_cast<gmCreatureSarge*>(gmCreatureSystem::FindCreature(1));
  ASSERT_EQ(&other, &sarge);
  gmCreatureAI* grunt = AI(31);
  ASSERT_NE(grunt, nullptr);
  ASSERT_TRUE(grunt->RequestMeleeToken());
  Fight(sarge, 400.0f);
  Decide(sarge, 400.0f);
  EXPECT_EQ(sarge.GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  grunt->ReleaseMeleeToken();
}

TEST_F(SargeMind, ARuleWhoseGoalSlotHeLacksIsPassedOver) {
  gmCreatureSarge& sarge = Begin(0, false);
  // Gathering friends (slot 9) and following a friend (slot 12): he has neither goal; he fights instead.
  for (std::uint64_t mode : {AI::c_gatheringFriends, AI::c_followingFriend, AI::c_gatheringFriends | AI::c_search}) {
    sarge.ResetBehaviour(true);
    sarge.SetStateFlagExclusive(mode);
    sarge.UpdateGoals(0.1f);
    EXPECT_NE(sarge.GetCurrentGoalType(), AIGOAL_GATHER_FRIENDS) << mode;
    EXPECT_NE(sarge.GetCurrentGoalType(), AIGOAL_FOLLOW_CREATURE) << mode;
    EXPECT_NE(sarge.GetCurrentGoalType(), AIGOAL_NONE) << mode;
  }
  // Searching while gathering: the search's own goal.
  EXPECT_EQ(sarge.GetCurrentGoalType(), AIGOAL_FIND_PLAYER);
}

}  // namespace sargeMindTest
