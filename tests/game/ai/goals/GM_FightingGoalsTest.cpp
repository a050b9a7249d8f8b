// The soldiers' fighting goals among the creatures of a running level: the friends list (order, heights, the
// near count, the enemy interest it feeds), gathering friends and seeking backup, the attack-opponent goal's
// choice of position by roll, friends, threat, type and combat zone, its shots and timers, and the
// attack-from-cover goal's moves, crouch times, messages and reported use.
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/enemies/soldiers/GM_CreatureMediumGrunt.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/commands/GM_AttackLooping.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/goals/GM_AIGoal_AttackFromCover.h"
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"
#include "game/ai/goals/GM_AIGoal_GatherFriends.h"
#include "game/ai/goals/GM_AIGoal_SeekBackup.h"
#include "game/ai/goals/GM_CombatZone.h"
#include "game/ai/goals/GM_CombatZoneManager.h"
#include "game/ai/goals/GM_CoverPoint.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/goals/TS_Battle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tsBattle::SeedForRoll;
using Msg = gmCreatureMessage;

// The medium soldiers' own minds alarm them as they come to life near the robot: the gathering tests start them
// all idle again, patrolling and not alert.
class Friends : public tsBattle::Battle {
 protected:
  // Medium soldiers take the ids from 10 upward, so Begin(0, 6) resets 10 to 15. The light
  // soldiers, numbered from 1, are left as the battle made them. A body that is not a
  // gmActorSimple has no alert switch to clear, hence the checked cast.
  void Begin(int light, int medium) {
    Battle::Begin(light, medium);
    for (int id = 10; id < 10 + medium; ++id) {
      AI(id)->DoStateChange(gmCreatureAI::AISTATE_PATROL);
      if (auto* body = dynamic_cast<gmActorSimple*>(AI(id)->GetActor())) body->SetAlert(false);
      AI(id)->ClearStateFlag(gmCreatureAI::AISTATE_ALERT);
    }
  }
};

// The expected friends are ids in order, nearest first, and end at three. The near count is kept
// apart from that list and may be larger: the first row has four soldiers near but only three
// listed.
struct FriendCase {
  const char* name;
  float distances[4];  // of ids 2 to 5 from id 1
  std::vector<int> friends;
  int near;
};

// For "one beyond fifty", ids 2 to 5 stand 60, 10, 30 and 20 away, so the list reads 3, 5, 4 and
// the near count is 3. A friend need not be near to be listed: in the last row only id 3 counts as
// near, yet ids 2 and 4 fill the list.
TEST_F(Friends, TheThreeNearestInOrderAndEveryoneWithinFiftyCounted) {
  Begin(5, 0);
  const FriendCase cases[] = {
      {"placed in order", {10, 20, 30, 40}, {2, 3, 4}, 4},
      {"placed out of order", {40, 10, 30, 20}, {3, 5, 4}, 4},
      {"one beyond fifty", {60, 10, 30, 20}, {3, 5, 4}, 3},
      {"fifty is not within", {50, 49.9f, 100, 120}, {3, 2, 4}, 1},
  };
  const mlVector3D me(100, 100, 1);
  for (const FriendCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place(1, me);
    for (int i = 0; i < 4; ++i) {
      // The angles 0, 1.3, 2.6 and 3.9 radians make the order depend on distance alone, not on
      // direction. Id 2 sits at angle 0, so its distance of 50 lands at exactly x = 150 with no
      // rounding, which the strict limit in the last row relies on.
      const float a = 1.3f * static_cast<float>(i);  // all round
      Place(2 + i, me + mlVector3D(c.distances[i] * std::cos(a), c.distances[i] * std::sin(a), 0.0f));
    }
    gmAIOpportunity_Backup& backup = Knows(1)->m_backupOpportunity;
    backup.Update(AI(1));
    std::vector<int> ids;
    for (const auto& f : backup.GetFriends()) ids.push_back(f.creature->GetInitialData()->GetObjectID());
    EXPECT_EQ(ids, c.friends);
    EXPECT_EQ(backup.GetNearCount(), c.near);
    EXPECT_EQ(backup.GetClosestFriend(), AI(c.friends[0]));
    // The list keeps squared distances, so any comparison with it has to square its own side. The
    // tolerance absorbs the rounding of the placed coordinates.
    EXPECT_NEAR(backup.GetFriends()[0].distanceSquared,
                (AI(c.friends[0])->GetPosition() - me).MagnitudeSquared(), 1e-2f);
  }
}

// Height is checked apart from distance, and both limits are strict. With the soldier at z = 1, z
// = 16 is exactly 15 above and is refused, while 15.9 passes. Id 5 is about 127 away on the
// ground, so it is listed but not near, which leaves a near count of 1.
TEST_F(Friends, OnlyWithinFifteenInHeightExceptForTheBossThatIgnoresHeights) {
  Begin(5, 0);
  Place(1, mlVector3D(100, 100, 1));
  Place(2, mlVector3D(101, 100, 17));     // 16 above
  Place(3, mlVector3D(102, 100, 15.9f));  // 14.9 above
  Place(4, mlVector3D(103, 100, 16));     // exactly 15
  Place(5, mlVector3D(190, 190, -13));    // 14 below, far
  gmAIOpportunity_Backup& backup = Knows(1)->m_backupOpportunity;
  backup.Update(AI(1));
  ASSERT_EQ(backup.GetFriends().size(), 2u);
  EXPECT_EQ(backup.GetFriends()[0].creature, AI(3));
  EXPECT_EQ(backup.GetFriends()[1].creature, AI(5));
  EXPECT_EQ(backup.GetNearCount(), 1);
  // The boss (no body: at the origin) counts everyone.
  tsAI::Thinker boss(gmAIOpportunity_Backup::c_anyHeightType);
  // Even the lowest soldier is 16 above the boss, so the ordinary height rule would refuse all
  // five. Their distances from the origin are about 16, 32, 48, 64 and 80: three fall under 50,
  // and the three nearest fill the list.
  for (int id = 1; id <= 5; ++id) Place(id, mlVector3D(static_cast<float>(id), 0, 16.0f * static_cast<float>(id)));
  gmAIOpportunity_Backup bossBackup;
  bossBackup.Update(&boss);
  ASSERT_EQ(bossBackup.GetFriends().size(), 3u);
  EXPECT_EQ(bossBackup.GetFriends()[0].creature, AI(1));
  EXPECT_EQ(bossBackup.GetNearCount(), 3) << "within 50 in 3D: 16, 32 and 48 up";
}

// The friends stand 10 and 30 away. The test fills the friends list once, before the countdown
// starts, because the enemy interest is picked from that list. The countdown of 5 outlasts the two
// updates of 0.1 that follow.
TEST_F(Friends, WhileTheEnemyInterestCountsDownTheNearestLiveFriendIsTheEnemy) {
  Begin(3, 0);
  Place(1, mlVector3D(100, 100, 1));
  Place(2, mlVector3D(110, 100, 1));
  Place(3, mlVector3D(130, 100, 1));
  gmKnowledgeModel* knows = Knows(1);
  knows->m_backupOpportunity.Update(AI(1));
  knows->SetEnemyInterestCountdown(5.0f);
  knows->Update(0.1f);
  EXPECT_EQ(knows->GetEnemyInterest(), AI(2));
  AI(2)->GetActor()->SetHealth(0.0f);
  knows->Update(0.1f);
  EXPECT_EQ(knows->GetEnemyInterest(), AI(3)) << "a friend without health is skipped";
  // Id 2 gets its health back so that it would be the nearest live friend again. Without this the
  // last check would pass even if the countdown were still in force.
  AI(2)->GetActor()->SetHealth(60.0f);
  knows->SetEnemyInterestCountdown(0.0f);
  knows->Update(0.1f);
  EXPECT_NE(knows->GetEnemyInterest(), AI(2)) << "the opponent again once the countdown is over";
}

// --- gathering friends and seeking backup ---

TEST_F(Friends, GatheringKeepsTheTwoNearestIdleMediumSoldiersWithin350) {
  // Distances from soldier 10 are 100 for id 11, 200 for id 12, 50 for id 13, 30 for id 14 and 351
  // for id 15. Id 14 would win on distance and drops out only because it is alert. Id 15 is one
  // unit too far.
  Begin(1, 6);
  const mlVector3D me(100, 100, 1);
  Place(10, me);
  Place(11, me + mlVector3D(100, 0, 0));
  Place(12, me + mlVector3D(0, 200, 0));
  Place(13, me + mlVector3D(-50, 0, 0));
  Place(14, me + mlVector3D(0, -30, 0));
  AI(14)->SetStateFlag(gmCreatureAI::AISTATE_ALERT);  // alert: not idle
  Place(15, me + mlVector3D(351, 0, 0));
  Place(1, me + mlVector3D(5, 0, 0));  // a light soldier: not a medium one
  gmAIGoal_GatherFriends goal(AI(10));
  goal.Initialise(nullptr);
  ASSERT_EQ(goal.GetFriends().size(), 2u);
  // The two friends are not sorted by distance. Id 13 takes the slot that id 12 had, so id 11 at
  // 100 stays first although id 13 at 50 is closer.
  EXPECT_EQ(goal.GetFriends()[0].creature, AI(11));
  EXPECT_EQ(goal.GetFriends()[1].creature, AI(13)) << "the one at 200 gives way to the one at 50";
  EXPECT_TRUE(goal.GetFriends()[0].toGather);
  EXPECT_TRUE(goal.GetFriends()[1].toGather);
  EXPECT_EQ(goal.GetState(), gmAIGoal_GatherFriends::State_Gathering);
  // The soldier heads for the first friend in the list, not for the nearest one. That is id 11,
  // standing at x = 100 + 100.
  EXPECT_EQ(goal.MovementTarget(), AI(11));
  mlVector3D next;
  EXPECT_TRUE(goal.FindNextPosition(next));
  EXPECT_EQ(next.x, 200.0f);
  EXPECT_EQ(goal.GetCurrentTarget(), AI(11));
  AI(14)->ClearStateFlag(gmCreatureAI::AISTATE_ALERT);
}

TEST_F(Friends, AnAlertFriendIsNoLongerFetchedButOneWithin13IsStillCalled) {
  Begin(0, 6);
  const mlVector3D me(100, 100, 1);
  Place(10, me);
  Place(11, me + mlVector3D(100, 0, 0));
  Place(13, me + mlVector3D(-50, 0, 0));
  // These three stand about 127 away, inside the 350 limit, but lose both places to the friends at
  // 100 and 50. That keeps ids 11 and 13 in slots 0 and 1 for the checks below.
  for (int id : {12, 14, 15}) Place(id, mlVector3D(190, 190, 1));
  gmAIGoal_GatherFriends goal(AI(10));
  goal.Initialise(nullptr);
  ASSERT_EQ(goal.GetFriends().size(), 2u);
  // Both friends turn alert after they were chosen, and only their distance differs: id 11 is now
  // 10 away and id 13 still 50. The next update drops both from fetching, but the one within 13
  // gets the gather message first.
  Place(11, me + mlVector3D(10, 0, 0));
  AI(11)->SetStateFlag(gmCreatureAI::AISTATE_ALERT);
  AI(13)->SetStateFlag(gmCreatureAI::AISTATE_ALERT);
  goal.Update(0.1f);
  EXPECT_FALSE(goal.GetFriends()[0].toGather);
  EXPECT_FALSE(goal.GetFriends()[1].toGather);
  EXPECT_TRUE(Knows(11)->ReceivedMessage(Msg::MSG_GATHER, true)) << "alert, but within 13";
  EXPECT_FALSE(Knows(13)->ReceivedMessage(Msg::MSG_GATHER, false)) << "alert at 50: dropped uncalled";
  for (int id : {11, 13}) AI(id)->ClearStateFlag(gmCreatureAI::AISTATE_ALERT);
}

// The first placement keeps every other medium soldier beyond 350, the closest being id 14 at 400,
// so the goal starts with an empty list. Whoever is in it later must have joined through Update.
TEST_F(Friends, NewcomersWithin20JoinOnceAndAreCalledAtOnce) {
  Begin(0, 6);
  const mlVector3D me(100, 100, 1);
  Place(10, me);
  Place(11, mlVector3D(-300, -300, 1));
  Place(12, mlVector3D(-300, 300, 1));
  Place(13, mlVector3D(300, -300, 1));
  Place(14, mlVector3D(500, 100, 1));
  Place(15, mlVector3D(500, 500, 1));
  gmAIGoal_GatherFriends goal(AI(10));
  goal.Initialise(nullptr);
  ASSERT_TRUE(goal.GetFriends().empty());
  Place(14, me + mlVector3D(15, 0, 0));
  Place(15, me + mlVector3D(0, -19.9f, 0));
  goal.Update(0.1f);
  // The second update finds the same two soldiers still within 20. It is there to show that a
  // friend already in the list is not added again.
  goal.Update(0.1f);
  ASSERT_EQ(goal.GetFriends().size(), 2u) << "each joins once";
  // A newcomer is already beside the soldier, so it joins as someone who need not be fetched. It
  // is called to gather all the same.
  EXPECT_FALSE(goal.GetFriends()[0].toGather);
  for (int id : {14, 15}) {
    EXPECT_TRUE(Knows(id)->ReceivedMessage(Msg::MSG_GATHER, true)) << id;
    // Id 14 joined into slot 0 and id 15 into slot 1, so id - 14 gives the slot.
    EXPECT_EQ(goal.GetFriends()[static_cast<size_t>(id - 14)].creature, AI(id));
  }
}

TEST_F(Friends, OnceGatheredAndArrivedTheGroupIsSentIntoTheAttackTogether) {
  Begin(0, 4);
  const mlVector3D me(100, 100, 1);
  Place(10, me);
  // The ids put these two at y = 1100 and 1200, far beyond the 350 at which Initialise picks
  // friends and the 20 at which newcomers join.
  for (int id : {11, 12}) Place(id, mlVector3D(-400, 100.0f * static_cast<float>(id), 1));
  Place(13, mlVector3D(-400, -400, 1));
  gmAIGoal_GatherFriends goal(AI(10));
  goal.Initialise(nullptr);
  ASSERT_TRUE(goal.GetFriends().empty());
  Knows(10)->m_lastKnownPosition = mlVector3D(150, 150, 1);
  // Nobody to fetch: straight for the player's last known position.
  for (int frame = 0; frame < 50 && goal.GetState() != gmAIGoal_GatherFriends::State_Done; ++frame) {
    // The pathfinder has to be run by hand here, since a search may take several frames and the
    // goal can only walk once it has a path. The loop stops at 50 frames, so a search that never
    // ends fails the assertion below instead of hanging.
    gmPathfinderManager::GetInstance()->Update();
    goal.Update(0.1f);
  }
  ASSERT_EQ(goal.GetState(), gmAIGoal_GatherFriends::State_Done);
  EXPECT_EQ(AI(10)->GetCurrentAction()->GetType(), AIACTION_MOVE_TO_LOCATION);
  EXPECT_FALSE(goal.Finished()) << "still walking";
  // Two newcomers join on the way, one of them ready for the gathered attack.
  Place(11, me + mlVector3D(10, 0, 0));
  Place(12, me + mlVector3D(0, 10, 0));
  // Only id 11 gets the ready state. Ids 11 and 12 both stand 10 away, so that state is the one
  // difference that decides who receives the gathered attack.
  AI(11)->SetStateFlag(gmAIGoal_GatherFriends::c_readyState);
  // Dropping the walk stands in for arriving. State_Done alone does not finish the goal: it also
  // waits until the soldier's plan has run out.
  AI(10)->ClearPlan(true);
  goal.Update(0.1f);
  EXPECT_TRUE(goal.Finished());
  // The query serves as a probe for a queued message: it answers true for the soldier itself and
  // for id 11, which were sent the attack, and false for id 12, which was not.
  EXPECT_TRUE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(10), Msg::MSG_GATHERED_ATTACK, AI(10)));
  EXPECT_TRUE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(11), Msg::MSG_GATHERED_ATTACK, AI(10)));
  EXPECT_FALSE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(12), Msg::MSG_GATHERED_ATTACK, AI(10)))
      << "not ready";
  AI(11)->ClearStateFlag(gmAIGoal_GatherFriends::c_readyState);
}

// The friends are 30 and 70 away, so the walk leads to x = 130. As with gathering, the pathfinder
// is updated before the goal in each frame until a path has become a move in the plan.
TEST_F(Friends, SeekingBackupWalksToTheClosestFriendAndEndsWithinFive) {
  Begin(3, 0);
  Place(1, mlVector3D(100, 100, 1));
  Place(2, mlVector3D(130, 100, 1));
  Place(3, mlVector3D(170, 100, 1));
  Knows(1)->m_backupOpportunity.Update(AI(1));
  gmAIGoal_SeekBackup goal(AI(1));
  goal.Initialise(nullptr);
  mlVector3D next;
  ASSERT_TRUE(goal.FindNextPosition(next));
  EXPECT_EQ(next.x, 130.0f);
  for (int frame = 0; frame < 50 && !goal.IsPlanExtended(); ++frame) {
    gmPathfinderManager::GetInstance()->Update();
    goal.Update(0.1f);
  }
  ASSERT_TRUE(goal.IsPlanExtended());
  EXPECT_EQ(AI(1)->GetCurrentAction()->GetType(), AIACTION_MOVE_TO_LOCATION);
  EXPECT_FALSE(goal.Finished());
  AI(1)->ClearPlan(true);
  // An offset of (3, 4, 0) is exactly 5 long, which shows that the limit includes 5. The distance
  // is measured to the position the goal was walking to, not to wherever the friend may be by now.
  Place(1, goal.GetNextPosition() + mlVector3D(3, 4, 0));
  goal.Update(0.1f);
  EXPECT_TRUE(goal.Finished()) << "exactly 5 away";
  // Reset makes the plan extendable again but leaves the finished mark alone. Code that wants to
  // run the goal anew cannot count on Reset for that.
  goal.Reset();
  EXPECT_FALSE(goal.IsPlanExtended());
  EXPECT_TRUE(goal.Finished()) << "a reset keeps it finished";
}

// When there is no friend, FindNextPosition returns false and leaves the caller's vector as it
// was, here at 7, so the result has to be checked before the position is used. Having nowhere to
// go does not finish the goal either.
TEST(SeekBackup, WithoutFriendsThereIsNowhereToGo) {
  tsAI::Thinker lonely;
  lonely.GetKnowledgeModel()->m_backupOpportunity.Update(&lonely);
  gmAIGoal_SeekBackup goal(&lonely);
  goal.Initialise(nullptr);
  mlVector3D next(7, 7, 7);
  EXPECT_FALSE(goal.FindNextPosition(next));
  EXPECT_EQ(next.x, 7.0f);
  goal.Update(0.1f);
  EXPECT_EQ(lonely.GetPlanSize(), 0);
  EXPECT_FALSE(goal.Finished());
}

// --- the attack-opponent goal ---

class Attack : public tsBattle::Battle {
 protected:
  // The soldier at (100, 100), the opponent last known 60 east; with three friends beside it or none within 150.
  void Line(int soldier, bool friendsBeside) {
    const mlVector3D me(100, 100, 1);
    Place(soldier, me);
    const mlVector3D beside[3] = {{101, 100, 1}, {99, 100, 1}, {100, 101, 1}};
    int placed = 0;
    // These are the ids that Begin(4, 2) creates, so a test has to begin with that line-up before
    // it calls Line. The first three that are not the soldier itself take the places beside it.
    for (int id : {1, 2, 3, 4, 10, 11}) {
      if (id == soldier) continue;
      if (friendsBeside && placed < 3)
        Place(id, beside[placed++]);
      else
        Place(id, mlVector3D(-200.0f - static_cast<float>(id), -200, 1));
    }
    // The friends list is built from positions, so this has to follow the placing. The distances
    // in it decide how readily the soldier advances.
    Knows(soldier)->m_backupOpportunity.Update(AI(soldier));
    Knows(soldier)->m_lastKnownPosition = mlVector3D(160, 100, 1);
    // A threat of 60 lies below the 85 at which circling takes over, so the roll decides unless a
    // test raises it.
    Knows(soldier)->m_threatLevel = 60.0f;
  }
  int Choose(gmAIGoal_AttackOpponent2& goal, int roll) {
    // Seeding before each choice ties the result to the given roll alone, whatever was drawn
    // earlier.
    gmSoundRandom::OwnSeed() = SeedForRoll(roll);
    return goal.ChoosePositionType(false);
  }
};

// One roll from 0 to 99 and the position type it must lead to. The tables below list the rolls on
// both sides of each boundary.
struct RollCase {
  int roll;
  int type;
};

// Holding takes rolls 0 to 24 however the friends stand. Beyond that the friends set the split:
// with three beside the soldier only 25 to 28 advance, and with none close 25 to 85 do. The
// remaining rolls shift.
TEST_F(Attack, AnOrdinarySoldierHoldsOnAQuarterAndAdvancesMoreTheFartherItsFriends) {
  Begin(4, 2);
  using G = gmAIGoal_AttackOpponent2;
  const RollCase beside[] = {{0, G::Position_Hold},     {24, G::Position_Hold},  {25, G::Position_Advance},
                             {28, G::Position_Advance}, {29, G::Position_Shift}, {85, G::Position_Shift},
                             {99, G::Position_Shift}};
  const RollCase alone[] = {{0, G::Position_Hold},     {24, G::Position_Hold},     {25, G::Position_Advance},
                            {60, G::Position_Advance}, {85, G::Position_Advance}, {86, G::Position_Shift},
                            {99, G::Position_Shift}};
  for (bool near : {true, false}) {
    SCOPED_TRACE(near ? "three friends beside" : "no friend within 150");
    Line(10, near);
    G goal(AI(10));
    goal.Initialise(nullptr);
    // Three friends at distance 1 add up to 3, measured against 3 x 150 = 450, which gives about
    // 0.0067. Friends beyond 150 count as no more than 150, so the fraction stops at 1.
    EXPECT_NEAR(goal.SpreadFraction(), near ? 3.0f / 450.0f : 1.0f, 1e-4f);
    for (const RollCase& c : near ? std::vector<RollCase>(std::begin(beside), std::end(beside))
                                  : std::vector<RollCase>(std::begin(alone), std::end(alone)))
      EXPECT_EQ(Choose(goal, c.roll), c.type) << c.roll;
  }
  tsAI::Thinker lonely(0x1000);
  G unfriended(&lonely);
  EXPECT_EQ(unfriended.SpreadFraction(), 1.0f) << "an empty list spreads fully";
}

TEST_F(Attack, ALightSoldierHoldsOnFourFifthsAndAdvancesOnlyOn80To83) {
  Begin(4, 2);
  using G = gmAIGoal_AttackOpponent2;
  const RollCase cases[] = {{0, G::Position_Hold},     {79, G::Position_Hold},  {80, G::Position_Advance},
                            {83, G::Position_Advance}, {84, G::Position_Shift}, {99, G::Position_Shift}};
  // The same table has to hold for both line-ups: a light soldier's split does not depend on its
  // friends, unlike the medium soldier's above.
  for (bool near : {true, false}) {
    SCOPED_TRACE(near ? "friends beside" : "alone");
    Line(1, near);
    G goal(AI(1));
    goal.Initialise(nullptr);
    for (const RollCase& c : cases) EXPECT_EQ(Choose(goal, c.roll), c.type) << c.roll;
  }
}

TEST_F(Attack, UnderHighThreatALightSoldierCirclesHalfItsDecisionsAndOthersAlways) {
  Begin(4, 2);
  using G = gmAIGoal_AttackOpponent2;
  Line(1, false);
  Knows(1)->m_threatLevel = 85.0f;
  G light(AI(1));
  int circles = 0;
  // The seeds are fixed, so the number of circles is the same on every run and the bounds below
  // cannot fail by chance. The product wraps around in 32 bits, which is well defined for unsigned
  // numbers.
  for (std::uint32_t i = 1; i <= 200; ++i) {
    const std::uint32_t seed = i * 2654435761u;  // spread: neighbouring seeds draw alike
    gmSoundRandom::OwnSeed() = seed;
    const int type = light.ChoosePositionType(false);
    // Under high threat a light soldier first draws one of two values: 0 makes it hold and 1 makes
    // it circle. Over 200 seeds that should come to about 100 circles, and 80 to 120 is accepted.
    EXPECT_EQ(type, tsBattle::FirstRoll(seed, 2) == 0 ? G::Position_Hold : G::Position_Circle) << seed;
    circles += type == G::Position_Circle ? 1 : 0;
  }
  EXPECT_GT(circles, 80);
  EXPECT_LT(circles, 120);
  Line(10, false);
  G medium(AI(10));
  for (float threat : {85.0f, 100.0f}) {
    Knows(10)->m_threatLevel = threat;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      gmSoundRandom::OwnSeed() = seed;
      EXPECT_EQ(medium.ChoosePositionType(false), G::Position_Circle);
    }
  }
  // The limit of 85 is inclusive, so 84.9 is back to the ordinary roll, where 0 means hold.
  // Passing true then gives a circle at the same threat, which shows that the argument overrides
  // the roll.
  Knows(10)->m_threatLevel = 84.9f;
  gmSoundRandom::OwnSeed() = SeedForRoll(0);
  EXPECT_EQ(medium.ChoosePositionType(false), G::Position_Hold);
  EXPECT_EQ(medium.ChoosePositionType(true), G::Position_Circle) << "forced";
}

TEST_F(Attack, AMediumSoldierGoesBackToTheZoneOnlyWithoutItsShieldAndWithinReach) {
  // The four pairs are the side neighbours of cell (18, 18). They cut off the spot at (185, 185),
  // which makes the zone there an island for the third case.
  Begin(4, 2, "", {{17, 18}, {19, 18}, {18, 17}, {18, 19}});
  using G = gmAIGoal_AttackOpponent2;
  Line(10, false);
  Place(10, mlVector3D(20, 20, 1));
  gmPathfinderMap* map = gmPathfinderManager::GetInstance()->GetMap();
  // Line had put the soldier at (100, 100) and it has just been moved, so its sector is looked up
  // again by hand. Whether a zone can be reached depends on the sector the soldier starts from.
  Knows(10)->m_currentSector = map->GetSector3D(AI(10)->GetPosition(), nullptr, 0);
  ASSERT_NE(Knows(10)->m_currentSector, nullptr);
  auto* body = dynamic_cast<gmActorMediumGrunt*>(AI(10)->GetActor());
  ASSERT_NE(body, nullptr);
  struct Case {
    const char* name;
    mlVector3D zone;
    float shield;
    bool returns;
  };
  // Each row but the second breaks one condition for going back. In the last, the soldier at (20,
  // 20) is about 7 from the zone's centre at (25, 25), inside its radius of 10, so it is already
  // there.
  const Case cases[] = {
      {"shield intact", {155, 155, 1}, 50.0f, false},
      {"shield gone", {155, 155, 1}, 0.0f, true},
      {"shield gone, the zone on an island", {185, 185, 1}, 0.0f, false},
      {"shield gone, standing in the zone", {25, 25, 1}, 0.0f, false},
  };
  // The zone list may move as it grows: every zone first, then each made active in turn.
  for (const Case& c : cases) {
    gmCombatZone zone(nullptr);
    zone.m_position = c.zone;
    zone.m_radius = 10.0f;
    gmCombatZoneManager::GetZones()->push_back(zone);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // The active zone is given as a pointer into the list, so the list must not grow after this.
    gmCombatZoneManager::SetActiveZone(&(*gmCombatZoneManager::GetZones())[i]);
    body->SetRiotShieldHealth(c.shield, nullptr);
    G goal(AI(10));
    // These rolls would otherwise mean hold, advance and shift. Getting the same answer for all
    // three shows that returning to the zone is settled before the roll counts.
    for (int roll : {0, 30, 90}) {
      gmSoundRandom::OwnSeed() = SeedForRoll(roll);
      const int type = goal.ChoosePositionType(false);
      EXPECT_EQ(type == G::Position_ReturnToZone, c.returns) << roll;
    }
    if (c.returns) {
      mlVector3D p;
      EXPECT_TRUE(goal.FindCombatPosition(p, G::Position_ReturnToZone));
      // The point may lie up to 20 from the centre on each axis, which is more than the radius of
      // 10 because positions are also scattered a little.
      EXPECT_LE(std::fabs(p.x - c.zone.x), 20.0f);
      EXPECT_LE(std::fabs(p.y - c.zone.y), 20.0f);
      EXPECT_NE(map->GetSector3D(mlVector3D(p.x, p.y, 1.0f), nullptr, 0), nullptr) << "pulled onto the map";
    }
  }
  body->SetRiotShieldHealth(-5.0f, nullptr);
  EXPECT_EQ(body->GetRiotShieldHealth(), 0.0f) << "never below 0";
}

TEST_F(Attack, CombatPositionsStayNearTheirArcsAndAnOpponentOnTheSpotGivesNoNaN) {
  Begin(4, 2);
  using G = gmAIGoal_AttackOpponent2;
  Line(10, false);
  G goal(AI(10));
  goal.Initialise(nullptr);
  const mlVector3D me = AI(10)->GetPosition();
  const mlVector3D o = Knows(10)->m_lastKnownPosition;
  EXPECT_EQ(goal.IdealDistance(), 60.0f) << "within the laser's 1 to 70";
  // The scatter is up to 10 on each of x and y, so at worst it moves a point by the diagonal,
  // about 14.14. The height is not scattered, which is why z is compared exactly below.
  const float jitter = 10.0f * std::sqrt(2.0f) + 1e-3f;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    gmSoundRandom::OwnSeed() = seed;
    mlVector3D p;
    goal.FindCombatPosition(p, G::Position_Shift);
    EXPECT_LE(std::sqrt((p - me).MagnitudeSquared()), 1.0f + jitter);
    EXPECT_EQ(p.z, me.z);
    goal.FindCombatPosition(p, G::Position_Advance);
    EXPECT_LE(std::sqrt((p - me).MagnitudeSquared()), 17.0f + jitter);
    // Circling is measured from the opponent, while shifting and advancing are measured from the
    // soldier. The ring lies at the ideal distance of 60, so the point must be neither nearer nor
    // farther than the scatter allows.
    goal.FindCombatPosition(p, G::Position_Circle);
    const float r = std::sqrt((p - o).MagnitudeSquared());
    EXPECT_GE(r, 60.0f - jitter - 1e-2f);
    EXPECT_LE(r, 60.0f + jitter + 1e-2f);
  }
  // With the opponent on the soldier's own spot the direction between them has no length, and
  // normalising it without a guard would divide zero by zero.
  Knows(10)->m_lastKnownPosition = me;
  for (int type : {G::Position_Shift, G::Position_Advance, G::Position_Circle}) {
    mlVector3D p;
    goal.FindCombatPosition(p, type);
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y)) << type;
  }
}

TEST_F(Attack, APlanWithActionsStartsNoSearchPlansNoShotAndStopsARunningSearch) {
  Begin(4, 2);
  Line(10, false);
  gmAIGoal_AttackOpponent2 goal(AI(10));
  goal.Initialise(nullptr);
  goal.Reset();
  Knows(10)->m_lastKnownPosition = mlVector3D(185, 185, 1);
  bool evade = false;
  gmSoundRandom::OwnSeed() = SeedForRoll(60);  // advance
  // A null path does not mean failure here: the search has only been started and goes on in the
  // helper, which is what the next lines check.
  utPathResult* path = goal.NextAttackOpponentPath(evade, false);
  EXPECT_FALSE(evade) << "never set";
  ASSERT_EQ(path, nullptr);
  ASSERT_TRUE(goal.GetPathfindHelper().IsActive()) << "a search across sectors runs over frames";
  EXPECT_TRUE(goal.IsSeekingPosition());
  std::vector<std::string> log;
  AI(10)->AddToPlan(tsAI::Action::GetAction(AI(10), AIACTION_WAIT, "wait", &log));
  Knows(10)->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  At(10.0f);
  // The opponent counts as seen this very moment and the soldier can shoot, so a shot would be
  // allowed. That the plan still holds one action shows that the waiting action alone prevents it.
  Knows(10)->m_lastSeenTime = 10.0f;
  goal.Update(0.1f);
  EXPECT_FALSE(goal.GetPathfindHelper().IsActive());
  EXPECT_FALSE(goal.IsSeekingPosition());
  EXPECT_EQ(AI(10)->GetPlanSize(), 1);
  // The waiting action writes to the local log when it is released, so it has to leave the plan
  // before the log goes out of scope.
  AI(10)->ClearPlan(true);
}

TEST_F(Attack, AShotNeedsAPositionKnownUnderHalfASecondAgo) {
  Begin(4, 2);
  Line(10, false);
  gmAIGoal_AttackOpponent2 goal(AI(10));
  goal.Initialise(nullptr);
  goal.Reset();
  Knows(10)->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  At(10.0f);
  struct Case {
    float seen;
    bool shoots;
  };
  // The clock stands at 10, so the ages are 0.4, 0.5 and 5 seconds. Only the first is under the
  // limit; exactly half a second is already too old.
  for (const Case c : {Case{9.6f, true}, Case{9.5f, false}, Case{5.0f, false}}) {
    Knows(10)->m_lastSeenTime = c.seen;
    // A roll of 10 means hold, so no move gets into the plan and its size tells only whether a
    // shot was added.
    gmSoundRandom::OwnSeed() = SeedForRoll(10);  // hold
    goal.Update(0.1f);
    ASSERT_EQ(AI(10)->GetPlanSize(), c.shoots ? 1 : 0) << c.seen;
    if (c.shoots) {
      EXPECT_EQ(AI(10)->GetCurrentAction()->GetType(), AIACTION_ATTACK_LOOP);
    }
    AI(10)->ClearPlan(true);
  }
  Knows(10)->SetFlag(gmKnowledgeModel::KNOW_CAN_SHOOT, false);
  // The sighting is made fresh again, so the missing ability to shoot is what keeps the plan
  // empty, not an old position.
  Knows(10)->m_lastSeenTime = 10.0f;
  Knows(10)->m_lastCouldShootTime = 0.0f;
  gmSoundRandom::OwnSeed() = SeedForRoll(10);
  goal.Update(0.1f);
  EXPECT_EQ(AI(10)->GetPlanSize(), 0) << "cannot shoot";
}

TEST_F(Attack, ThePanicTimerRunsWhileHitAndClearsAFullPlanWhenItRunsOut) {
  Begin(4, 2);
  Line(10, false);
  gmAIGoal_AttackOpponent2 goal(AI(10));
  goal.Initialise(nullptr);
  for (std::uint32_t seed : {3u, 99u, 1234u}) {
    gmSoundRandom::OwnSeed() = seed;
    goal.Reset();
    EXPECT_GE(goal.GetPanicMoveTimer(), 0.7f);
    EXPECT_LE(goal.GetPanicMoveTimer(), 5.0f);
    EXPECT_GE(goal.GetNormalMoveTimer(), 5.0f);
    EXPECT_LE(goal.GetNormalMoveTimer(), 15.0f);
  }
  std::vector<std::string> log;
  AI(10)->AddToPlan(tsAI::Action::GetAction(AI(10), AIACTION_WAIT, "wait", &log));
  At(20.0f);
  const float panic = goal.GetPanicMoveTimer();
  const float normal = goal.GetNormalMoveTimer();
  goal.Update(0.5f);
  EXPECT_EQ(goal.GetPanicMoveTimer(), panic) << "not hit: the panic timer rests";
  EXPECT_EQ(goal.GetNormalMoveTimer(), normal) << "threat 60: no routine move";
  // With the clock at 20 this hit is 0.1 seconds old, recent enough for the panic timer to run.
  // The timer starts at 0.7 or more, so the next step of 0.5 cannot use it up.
  Knows(10)->m_damageKnowledge.time = 19.9f;
  goal.Update(0.5f);
  EXPECT_FLOAT_EQ(goal.GetPanicMoveTimer(), panic - 0.5f);
  EXPECT_EQ(AI(10)->GetPlanSize(), 1);
  // The timer is never drawn above 5, so a step of 5 runs it out whatever the seed gave. The plan
  // is then cleared in the same update and a new time is drawn.
  goal.Update(5.0f);
  EXPECT_EQ(log, std::vector<std::string>{"release wait"}) << "the plan cleared at once";
  EXPECT_GE(goal.GetPanicMoveTimer(), 0.7f) << "drawn again";
  AI(10)->ClearPlan(true);
}

// --- the attack-from-cover goal ---

class CoverFight : public tsBattle::Battle {
 protected:
  // A row whose third point (106, 108) is the one alternative for a threat at (100, 100); the soldier
  // (medium, id 10) stands at (110, 95).
  void SetUpCover() {
    Begin(1, 2, "group 1 0\npoint 100 103 1\npoint 100 108 1\npoint 106 108 1\n");
    Place(10, mlVector3D(110, 95, 1));
    Place(11, mlVector3D(20, 180, 1));
    Place(1, mlVector3D(30, 180, 1));
    Knows(10)->m_awareness = gmKnowledgeModel::Awareness_Aware;
    Knows(10)->m_lastKnownPosition = mlVector3D(100, 100, 1);
    // The best point is chosen from the soldier's position, its awareness and the opponent's last
    // known position, so all of these are set before this update.
    Knows(10)->m_coverOpportunity.Update(AI(10), 0.1f);
    // A fatal assertion in a helper leaves only the helper, not the test that called it. A test
    // would carry on from here without a best point.
    ASSERT_NE(Knows(10)->m_coverOpportunity.GetBestPoint(), nullptr);
  }
  // The time is counted back from 50, so a test has to set the clock with At(50) for the age to be
  // right. The record stays in place until it is overwritten.
  void Hurt(float ago) {
    Knows(10)->m_damageKnowledge.time = 50.0f - ago;
    Knows(10)->m_damageKnowledge.flags |= gmCreatureDamageKnowledge::c_flagRecorded;
  }
  gmCoverPoint* Point(int i) { return &gmCoverPointManager::GetGroup(0)->GetPoints()[static_cast<size_t>(i)]; }
};

TEST_F(CoverFight, ItTakesAndHoldsTheBestPointAndHeadsThere) {
  SetUpCover();
  gmAIGoal_AttackFromCover goal(AI(10));
  EXPECT_EQ(goal.GetState(), gmAIGoal_AttackFromCover::State_Constructed);
  goal.Initialise(nullptr);
  EXPECT_EQ(goal.GetCoverPoint(), Point(2));
  EXPECT_EQ(Point(2)->CurrentlyAllocatedTo(), AI(10));
  EXPECT_EQ(goal.GetDirection(), 1);
  EXPECT_EQ(goal.GetState(), gmAIGoal_AttackFromCover::State_MovingToCover);
  EXPECT_FALSE(goal.Finished());
  EXPECT_TRUE(goal.CanExtendCurrentPlan());
  mlVector3D unused;
  EXPECT_FALSE(goal.FindNextPosition(unused));
  goal.Reset();
  // Reset gives up the claim on the point but keeps the pointer to it. A goal that has a cover
  // point therefore does not necessarily hold it; the point's own allocation tells.
  EXPECT_EQ(Point(2)->CurrentlyAllocatedTo(), nullptr) << "given back";
  EXPECT_EQ(goal.GetCoverPoint(), Point(2)) << "but still its point";
}

TEST_F(CoverFight, WithoutAPointItAsksForAnotherGoalEachFrame) {
  Begin(1, 2);
  gmAIGoal_AttackFromCover goal(AI(10));
  goal.Initialise(nullptr);
  EXPECT_EQ(goal.GetCoverPoint(), nullptr);
  goal.Update(0.1f);
  EXPECT_TRUE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(10), Msg::MSG_COVER_TIMER, AI(10)));
}

TEST_F(CoverFight, APointTakenByAnotherAlsoAsksForAnotherGoal) {
  SetUpCover();
  gmAIGoal_AttackFromCover goal(AI(10));
  // The other soldier takes the point after it was picked as the best but before the goal starts,
  // so Initialise finds it occupied.
  Point(2)->Allocate(AI(11));
  goal.Initialise(nullptr);
  goal.Update(0.1f);
  EXPECT_TRUE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(10), Msg::MSG_COVER_TIMER, AI(10)));
  Point(2)->Release(AI(11));
}

TEST_F(CoverFight, ShortPathsShuffleLongOnesWalkHurtSoonerAndMovingOutAlwaysShuffles) {
  SetUpCover();
  gmAIGoal_AttackFromCover goal(AI(10));
  goal.Initialise(nullptr);
  At(50.0f);
  struct Case {
    float length;
    bool hurt;
    int state;
    gmAIActionType action;
  };
  // Unhurt, the change from shuffling to walking comes at 18; when just hurt it comes between 11.6
  // and 12. In state 3 the soldier shuffles at any listed length, even 40. A hurt is not undone
  // between rows, so the unhurt rows of state 6 have to stay ahead of the hurt ones.
  const Case cases[] = {
      {15.0f, false, 6, AIACTION_SHUFFLE_TO_LOCATION}, {17.9f, false, 6, AIACTION_SHUFFLE_TO_LOCATION},
      {18.0f, false, 6, AIACTION_MOVE_TO_LOCATION},    {15.0f, true, 6, AIACTION_MOVE_TO_LOCATION},
      {12.0f, true, 6, AIACTION_MOVE_TO_LOCATION},     {11.6f, true, 6, AIACTION_SHUFFLE_TO_LOCATION},
      {15.0f, true, 3, AIACTION_SHUFFLE_TO_LOCATION},  {40.0f, false, 3, AIACTION_SHUFFLE_TO_LOCATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + (c.hurt ? " hurt" : "") + " state " + std::to_string(c.state));
    if (c.hurt) Hurt(0.05f);
    goal.SetState(c.state);
    utPathResult* path = utPathResult::GetPath(AI(10));
    path->SetFake(mlVector3D(50, 50, 1), mlVector3D(50, 50 + c.length, 1));
    gmAIAction* action = goal.GetMoveAction(path);
    AI(10)->AddToPlan(action);
    EXPECT_EQ(action->GetType(), c.action);
    AI(10)->ClearPlan(true);
  }
  // Hurt longer ago than 0.1 s counts as unhurt.
  Hurt(0.2f);
  goal.SetState(6);
  utPathResult* path = utPathResult::GetPath(AI(10));
  // This path is 15 long. The same length walked when the hurt was 0.05 seconds old, so a shuffle
  // here can only come from the age of the hurt.
  path->SetFake(mlVector3D(50, 50, 1), mlVector3D(50, 65, 1));
  AI(10)->AddToPlan(goal.GetMoveAction(path));
  EXPECT_EQ(AI(10)->GetCurrentAction()->GetType(), AIACTION_SHUFFLE_TO_LOCATION);
  AI(10)->ClearPlan(true);
}

TEST_F(CoverFight, HidingCrouchesLongerTheWorseItsHealth) {
  SetUpCover();
  gmAIGoal_AttackFromCover goal(AI(10));
  goal.Initialise(nullptr);
  At(50.0f);
  gmActorBase* body = AI(10)->GetActor();
  const float max = body->GetMaxHealth();
  ASSERT_GT(max, 0.0f);
  struct Case {
    const char* name;
    float health;
    bool hurt;
    float low;
    float high;
  };
  // The ranges are in seconds and the health is a fraction of the maximum. A recent hurt lengthens
  // the crouch only for a healthy soldier; at 0.2 the range is 5 to 10 either way.
  const Case cases[] = {
      {"healthy", 1.0f, false, 0.0f, 0.7f},
      {"healthy, hurt lately", 1.0f, true, 2.0f, 5.0f},
      {"at 0.2", 0.2f, false, 5.0f, 10.0f},
      {"at 0.2, hurt lately", 0.2f, true, 5.0f, 10.0f},
      {"at 0.05", 0.05f, false, 10.0f, 25.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body->SetHealth(c.health * max);
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      gmSoundRandom::OwnSeed() = seed * 77u;
      if (c.hurt) Hurt(3.0f);
      goal.SetState(gmAIGoal_AttackFromCover::State_BeginHiding);
      goal.Update(0.1f);
      // The update that draws the time also takes its own 0.1 off the countdown, so adding it back
      // gives the time as drawn.
      const float crouch = goal.GetCountdown() + 0.1f;
      EXPECT_GE(crouch, c.low - 1e-4f);
      EXPECT_LE(crouch, c.high + 1e-4f);
      EXPECT_EQ(goal.GetState(), gmAIGoal_AttackFromCover::State_Hiding);
      // A time of 0.2 or less still leads to the hiding state but puts no crouch into the plan.
      // The healthy range starts at 0, so both branches belong to valid draws.
      if (crouch > 0.2f) {
        ASSERT_EQ(AI(10)->GetPlanSize(), 1);
        EXPECT_EQ(AI(10)->GetCurrentAction()->GetType(), AIACTION_CROUCH);
      } else {
        EXPECT_EQ(AI(10)->GetPlanSize(), 0) << "too short to crouch";
      }
      AI(10)->ClearPlan(true);
    }
  }
  body->SetHealth(max);
}

TEST_F(CoverFight, HidingReportsItsUseAndSeenItBreaksCoverToAttack) {
  SetUpCover();
  gmAIGoal_AttackFromCover goal(AI(10));
  goal.Initialise(nullptr);
  At(50.0f);
  goal.SetState(gmAIGoal_AttackFromCover::State_BeginHiding);
  gmSoundRandom::OwnSeed() = 5;
  goal.Update(0.1f);
  ASSERT_EQ(goal.GetState(), gmAIGoal_AttackFromCover::State_Hiding);
  // The first update only enters the hiding state; it takes a second one spent hiding before the
  // use of the point is reported to the cover opportunity.
  goal.Update(0.1f);
  EXPECT_TRUE(goal.IsUsingCover());
  const gmAIOpportunity_Cover& cover = Knows(10)->m_coverOpportunity;
  EXPECT_EQ(cover.GetRecentUse(0).point, Point(2));
  EXPECT_NEAR(cover.GetRecentUse(0).value, -0.45f, 1e-5f);
  // Seen: the crouch is dropped and it moves out to shoot.
  Knows(10)->SetFlag(gmKnowledgeModel::KNOW_IN_VIEW, true);
  goal.Update(0.1f);
  // Either way out is accepted. What matters is that being seen ends the hiding at once, whatever
  // is left of the countdown, and also asks for a new goal.
  EXPECT_TRUE(goal.GetState() == gmAIGoal_AttackFromCover::State_MovingOut ||
              goal.GetState() == gmAIGoal_AttackFromCover::State_EvadingOut);
  EXPECT_TRUE(gmCreatureMessageManager::CanDelayedMessageBeIgnored(AI(10), Msg::MSG_COVER_TIMER, AI(10)));
  Knows(10)->SetFlag(gmKnowledgeModel::KNOW_IN_VIEW, false);
  AI(10)->ClearPlan(true);
}

TEST(AttackFromCover, ExtendingItsPlanIsFatal) {
  tsAI::Thinker soldier(0x800);
  gmAIGoal_AttackFromCover goal(&soldier);
  // The call runs in a child process, so its exit does not end the test run. Both the exit code of
  // 1 and the text on the error output have to match.
  EXPECT_EXIT(goal.ExtendPlan(nullptr), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace

// --- the sample soldiers' stand-in decisions ---

namespace {

class Decisions : public tsBattle::Battle {
 protected:
  void SetUpCover() {
    Begin(1, 2, "group 1 0\npoint 100 103 1\npoint 100 108 1\npoint 106 108 1\n");
    Place(10, mlVector3D(110, 95, 1));
    Place(11, mlVector3D(20, 180, 1));
    Place(1, mlVector3D(30, 180, 1));
    Knows(10)->m_awareness = gmKnowledgeModel::Awareness_Aware;
    Knows(10)->m_lastKnownPosition = mlVector3D(100, 100, 1);
  }
};

TEST_F(Decisions, TheMediumSoldiersEquipmentComesFromItsData) {
  NeedGrenadeSoldier();
  // The two settings reach the soldier as text. Together they must set both equipment bits and,
  // through them, the lowest two trait flags.
  Begin(0, 1, "", {}, {{"HasGrenades", "true"}, {"HasShield", "true"}});
  auto* soldier = dynamic_cast<gmCreatureMediumGrunt*>(AI(10));
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->GetEquipment(), gmCreatureMediumGrunt::c_equipShield | gmCreatureMediumGrunt::c_equipGrenades);
  EXPECT_EQ(soldier->GetTraits().GetFlags(), 0x3u);
  auto* body = dynamic_cast<gmActorMediumGrunt*>(soldier->GetActor());
  ASSERT_NE(body, nullptr);
  // The shield's starting health is scaled by the body's health multiplier, so comparing with the
  // bare default would fail wherever the multiplier is not 1.
  EXPECT_FLOAT_EQ(body->GetRiotShieldHealth(), gmActorMediumGrunt::c_defaultShieldHealth * body->GetHealthMultiplier());
}

TEST_F(Decisions, WithoutEquipmentNoShieldAndNoGrenades) {
  Begin(0, 1);
  auto* soldier = dynamic_cast<gmCreatureMediumGrunt*>(AI(10));
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->GetEquipment(), 0u);
  auto* body = dynamic_cast<gmActorMediumGrunt*>(soldier->GetActor());
  EXPECT_EQ(body->GetRiotShieldHealth(), 0.0f);
  EXPECT_EQ(body->GetGrenadeCommand(), nullptr);
}

TEST_F(Decisions, ALightSoldierThatSeesThePlayerInRangeAttacksAndOneThatKnowsNothingPatrolsOn) {
  Begin(2, 0);
  Place(1, mlVector3D(100, 100, 1));
  Place(2, mlVector3D(150, 100, 1));
  // Every light soldier holds the attack goal in its slot.
  for (int id : {1, 2}) EXPECT_TRUE(dynamic_cast<gmAIGoal_AttackOpponent2*>(AI(id)->GetGoal(AIGOAL_ATTACK_OPPONENT)) != nullptr) << id;
  // Both soldiers are put into the same state: patrolling, not alert and without any sighting or
  // sound. What soldier 1 is told afterwards is then the only reason for their different
  // decisions.
  for (int id : {1, 2}) {
    AI(id)->SetStateFlagExclusive(gmCreatureAI::AISTATE_PATROL | gmCreatureAI::AISTATE_ROBOT_FORM);
    AI(id)->SetAlert(false);
    Knows(id)->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_HAS_SEEN | gmKnowledgeModel::KNOW_HEARD_SOUND,
                       false);
    Knows(id)->m_lastSeenTime = gmKnowledgeModel::c_neverTime;
    Knows(id)->SetAttentionLevel(gmKnowledgeModel::Awareness_Unaware);
  }
  Knows(1)->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_HAS_SEEN, true);
  // The distance is kept squared, so 400 stands for 20 units. It is set by hand because the
  // decision is run directly on this knowledge.
  Knows(1)->m_distanceToEnemySq = 400.0f;
  AI(1)->UpdateDecisionLogic(0.1f);
  AI(2)->UpdateDecisionLogic(0.1f);
  EXPECT_EQ(AI(1)->GetCurrentGoalType(), AIGOAL_ATTACK_OPPONENT);
  EXPECT_TRUE(AI(1)->IsStateFlagSet(gmCreatureAI::AISTATE_COMBAT));
  EXPECT_TRUE(AI(1)->IsAlert());
  EXPECT_EQ(AI(2)->GetCurrentGoalType(), AIGOAL_PATROL);
  EXPECT_FALSE(AI(2)->IsAlert());
  auto* body = dynamic_cast<gmActorLightGrunt*>(AI(1)->GetActor());
  ASSERT_NE(body, nullptr);
  // Attack slot 1 holds the looping attack and slot 0 something else, so the two slots are not
  // interchangeable.
  EXPECT_EQ(body->GetAttackCommand(1), body->GetLoopingAttack());
  EXPECT_NE(body->GetAttackCommand(0), body->GetLoopingAttack());
  for (int id : {1, 2}) AI(id)->ResetBehaviour(true);
}

}  // namespace
