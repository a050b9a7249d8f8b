// Soldiers of a running creature system on their command nodes: a lone patroller stands sentry at its node,
// a squad's leader patrols a loop of nodes with its member in the squad patrol after it, and a soldier with a
// first node, let out of its bunker under script control, walks its chain and is an ordinary soldier at its end.
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "sound/game/GM_SoundRandom.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include <gtest/gtest.h>

#include <set>

namespace soldierPatrolLifeTest {

// The text defines three types, each property with its default, so an entry in SetUp names just
// what it changes: soldier 21, for example, gives no BehaviourType and stays at 0. The enum values
// there are written as positions counted from 0, so Hint 13 is H13, the last of fourteen names,
// and InitialState 5 is Nodes.
std::string PatrolDictionary() {
  return tsActors::Dictionary(
      tsActors::Type("CreatureLightGrunt",
                     "\t\tInteger \"False\" \"Health\" 60 \"\"\n"
                     "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tBool \"False\" \"Generate\" true \"\"\n"
                     "\t\tInteger \"False\" \"BehaviourType\" 0 \"\"\n"
                     "\t\tLink \"False\" \"FirstNode\" \"\"\n"
                     "\t\tInteger \"False\" \"SquadID\" -1 \"\"\n"
                     "\t\tBool \"False\" \"IsSquadLeader\" false \"\"\n"
                     // Blind and deaf: nothing rouses them from their nodes.
                     "\t\tInteger \"False\" \"VisibleRange\" 0 \"\"\n"
                     "\t\tInteger \"False\" \"HearingRange\" 0 \"\"\n"
                     "\t\tFloat \"False\" \"AwarenessRange\" 0 \"\"\n"
                     "\t\tEnum \"False\" \"InitialState\" \"Patrol\" \"[Patrol,Attack,Vehicle,None,Drop,Nodes,DropNodes,Scripted]\"\n") +
      tsActors::Type("CommandNode",
                     "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                     "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
                     "\t\tEnum \"False\" \"Hint\" \"H0\" \"[H0,H1,H2,H3,H4,H5,H6,H7,H8,H9,H10,H11,H12,H13]\"\n"
                     "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n"
                     "\t\tBool \"False\" \"ReservedForBunker\" false \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n"));
}

// Holds one level on which three independent cases run side by side: soldier 10 near node 4, the
// squad of 20 and 21 near nodes 1 to 3, and soldier 30 just before node 5. A Links value is a
// count followed by that many node ids, so "1 2" on node 1 leads to node 2, and node 3's "1 1"
// closes the loop. Node 6 has no links, which ends the chain.
class SoldierPatrolLife : public tsCreatureLife::CreatureLife {
 protected:
  // The dictionary, the pathfinder file and the seed are all in place before Start creates the
  // nodes and soldiers.
  void SetUp() override {
    CreatureLife::SetUp();
    Dictionary(PatrolDictionary());
    m_root.Write("Levels/Sample/pathfinder.gbin", tsPathfind::Write(*tsPathfind::Grid(20), true));
    // A fixed seed makes the random choices repeat from run to run, so the outcome after a set
    // number of frames can be checked.
    gmSoundRandom::OwnSeed() = 4321;
    // A loop of three (search on arrival), a sentry node, and a chain of two out of a bunker.
    Start({{"CommandNode", 1, {{"Position", "30 30 2"}, {"Hint", "13"}, {"Links", "1 2"}}},
           {"CommandNode", 2, {{"Position", "60 30 2"}, {"Hint", "13"}, {"Links", "1 3"}}},
           {"CommandNode", 3, {{"Position", "45 60 2"}, {"Hint", "13"}, {"Links", "1 1"}}},
           {"CommandNode", 4, {{"Position", "150 150 2"}, {"Hint", "9"}}},
           {"CommandNode",
            5,
            {{"Position", "100 10 2"}, {"Hint", "13"}, {"Links", "1 6"}, {"ReservedForBunker", "true"}}},
           {"CommandNode", 6, {{"Position", "130 10 2"}, {"Hint", "13"}, {"ReservedForBunker", "true"}}},
           {"CreatureLightGrunt", 10, {{"Position", "140 150 2"}, {"BehaviourType", "3"}}},
           {"CreatureLightGrunt",
            20,
            {{"Position", "40 35 2"}, {"BehaviourType", "3"}, {"SquadID", "0"}, {"IsSquadLeader", "true"}}},
           {"CreatureLightGrunt", 21, {{"Position", "40 42 2"}, {"SquadID", "0"}}},
           {"CreatureLightGrunt", 30, {{"Position", "95 10 2"}, {"FirstNode", "5"}, {"InitialState", "5"}}}});
    // A fatal failure here leaves SetUp at once, and gtest then skips the test body instead of
    // running soldiers without a pathfinder.
    ASSERT_NE(gmPathfinderManager::GetInstance(), nullptr);
    // Let out of its bunker under script control, as the bunker's spawner lets its soldiers out.
    AI(30)->SetStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
  }
  // The seed is shared by the whole process, so it goes back to its initial value for the tests
  // that follow.
  void TearDown() override {
    gmSoundRandom::OwnSeed() = gmSoundRandom::kInitialSeed;
    CreatureLife::TearDown();
  }
  // The cast is unchecked and callers use the result directly, so the id must be one of the
  // soldiers placed in SetUp.
  gmCreatureAI* AI(int id) { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(id)); }
  // Looks just at the action being carried out, not at those queued behind it; an empty plan
  // counts as no match.
  static bool Fronts(const gmCreatureAI* creature, gmAIActionType type) {
    return creature->GetCurrentAction() != nullptr && creature->GetCurrentAction()->GetType() == type;
  }
};

// Goals and actions come and go, so the loop latches whatever was seen in at least one frame,
// while the checks after it also look at the state the soldiers end in.
TEST_F(SoldierPatrolLife, TheLoneSentryTheSquadOnItsLoopAndTheFollowerOutOfItsBunker) {
  std::set<int> leaderNodes;
  bool memberCopied = false;
  bool sentryWaited = false;
  bool sentrySearched = false;
  bool followerScripted = false;
  bool followerAtTheEnd = false;
  // 900 frames of 0.1 s give 90 s of game time.
  for (int frame = 0; frame < 900; ++frame) {
    gmCreatureSystem::Update(0.1f);
    // The goal's type is tested first because the static cast to the patrol goal is valid for that
    // type alone.
    if (AI(10)->GetCurrentGoalType() == AIGOAL_PATROL) {
      auto* patrol = static_cast<gmAIGoal_Patrol*>(AI(10)->GetCurrentGoal());
      if (patrol->IsSentryMode()) {
        // Waiting and searching take turns at the front of the plan, so each is remembered
        // separately.
        sentryWaited = sentryWaited || Fronts(AI(10), AIACTION_WAIT);
        sentrySearched = sentrySearched || Fronts(AI(10), AIACTION_SEARCH);
      }
    }
    if (AI(20)->GetCurrentGoalType() == AIGOAL_PATROL) {
      const gmCommandNode* node = static_cast<gmAIGoal_Patrol*>(AI(20)->GetCurrentGoal())->GetCurrentNode();
      // A set keeps distinct ids, so staying at one node for many frames counts once.
      if (node != nullptr) leaderNodes.insert(node->GetID());
    }
    memberCopied =
        memberCopied || Fronts(AI(21), AIACTION_MOVE_TO_LOCATION) || Fronts(AI(21), AIACTION_WALK_TO_LOCATION);
    // Sampled after the update, this shows the flag outlived at least one frame, so finding it
    // cleared at the end means it changed during the run.
    followerScripted = followerScripted || AI(30)->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED);
    // Latched because the soldier goes on to patrol afterwards and may have left node 6 by the
    // last frame. It starts at x 95, 35 short of the node, so the start can't satisfy this.
    followerAtTheEnd = followerAtTheEnd || (AI(30)->GetPosition() - mlVector3D(130, 10, 2)).Magnitude() < 3.0f;
  }
  EXPECT_EQ(AI(10)->GetCurrentGoalType(), AIGOAL_PATROL);
  EXPECT_TRUE(sentryWaited);
  EXPECT_TRUE(sentrySearched);
  // It was placed at x 140, ten away from node 4, so being within 3 means it walked there.
  EXPECT_LT((AI(10)->GetPosition() - mlVector3D(150, 150, 2)).Magnitude(), 3.0f) << "at its node";

  ASSERT_TRUE(AI(20)->LeadsASquad());
  EXPECT_TRUE(AI(20)->IsStateFlagSet(gmCreatureAI::AISTATE_PATROL)) << AI(20)->GetStateFlags();
  EXPECT_TRUE(AI(21)->IsStateFlagSet(gmCreatureAI::AISTATE_PATROL)) << AI(21)->GetStateFlags();
  EXPECT_EQ(AI(20)->GetCurrentGoalType(), AIGOAL_PATROL);
  EXPECT_EQ(AI(21)->GetCurrentGoalType(), AIGOAL_SQUAD_PATROL);
  // Two different nodes show that the leader moved on after its first.
  EXPECT_GE(leaderNodes.size(), 2u) << "round the loop";
  for (int node : leaderNodes) EXPECT_TRUE(node >= 1 && node <= 3) << node;
  EXPECT_TRUE(memberCopied) << "the member follows its leader's moves";

  EXPECT_TRUE(followerScripted);
  EXPECT_FALSE(AI(30)->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED)) << "ordinary at the end of its chain";
  EXPECT_TRUE(followerAtTheEnd) << "it walked its chain to node 6";
  // Ordinary, seeing no one and knowing nothing, it gives up the fight its state started it in and patrols.
  EXPECT_EQ(AI(30)->GetCurrentGoalType(), AIGOAL_PATROL);
  // Reaching the end of the chain must not leave the last node held.
  EXPECT_EQ(gmCommandNodeSystem::FindNode(6)->CurrentlyAllocatedTo(), nullptr);
}

}  // namespace soldierPatrolLifeTest
